/*
 * A click only flips the vibration switch; the subscription made in Start redraws the sprite from
 * the value the switch publishes.
 */
#include "LoomLib/BtnVibeView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "LoomLib/Helper/VibeHelper.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::BtnVibeView);

namespace LoomLib {

void BtnVibeView::Start() {
    Helper::VibeHelper::I().ObservableEnable().Subscribe([this](bool on) { Redraw(on); }).AddTo(this);
    BtnToggleView::Start();
}

void BtnVibeView::Click() {
    Helper::VibeHelper::Toggle();
}

} // namespace LoomLib
