#include "LoomLib/BtnToggleView.h"

#include "Engine/ComponentRegistry.h"
#include "Engine/FieldVisitor.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::BtnToggleView);

namespace LoomLib {

void BtnToggleView::Redraw(bool flg) {
    _sprite = flg ? _SpriteOn : _SpriteOff;
}

void BtnToggleView::SetSprites(std::string on, std::string off) {
    _SpriteOn = std::move(on);
    _SpriteOff = std::move(off);
}

void BtnToggleView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_SpriteOn", _SpriteOn);
    visitor.Field("_SpriteOff", _SpriteOff);
}

void BtnToggleView::Start() {
    _clickInput.Subscribe([this] { Click(); }).AddTo(this);
}

} // namespace LoomLib
