/*
 * A click only flips the sound switch; the subscription made in Start then redraws the button and
 * starts or stops the music from the value the switch publishes.
 */
#include "LoomLib/BtnSoundView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "LoomLib/SoundManager.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::BtnSoundView);

namespace LoomLib {

void BtnSoundView::Start() {
    SoundManager::I()
        .ObservableEnable()
        .Subscribe([this](bool on) {
            Redraw(on);
            if (on)
                SoundManager::I().PlayBgm();
            else
                SoundManager::I().StopBgm();
        })
        .AddTo(this);
    BtnToggleView::Start();
}

void BtnSoundView::Click() {
    SoundManager::Toggle();
}

} // namespace LoomLib
