/*
 * Brings two sources of presses, the subject driven from code and the object's Button, together in
 * Click, which derived views override. Redraw picks one of two sprite paths and loads it into the
 * Image.
 */
#include "LoomLib/BtnToggleView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Resources.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::BtnToggleView);

namespace LoomLib {

void BtnToggleView::Redraw(bool flg) {
    // Stored before the Image is looked up, so Sprite() reports the choice even without an Image.
    // An empty path leaves the shown picture as it was.
    _sprite = flg ? _SpriteOn : _SpriteOff;
    auto* image = GetComponent<Engine::UI::Image>();
    if (image && !_sprite.empty()) image->SetSprite(Engine::Resources::Load<Engine::UI::Sprite>(_sprite));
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
    if (auto* button = GetComponent<Engine::UI::Button>())
        button->OnClick().Subscribe([this] { Click(); }).AddTo(this);
}

} // namespace LoomLib
