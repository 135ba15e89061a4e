#pragma once

#include "Engine/Rx/Subject.h"
#include "Engine/Rx/Unit.h"
#include "Engine/Scene/Behaviour.h"

#include <string>

namespace LoomLib {

// An on/off button: shows the "on" or the "off" sprite on its object's Image and runs Click when its
// Button is pressed. Derived views subscribe to their switch in Start and then run this Start.
// Serialised fields: _SpriteOn, _SpriteOff (sprite asset paths, e.g. "Sprites/SoundOn").
class BtnToggleView : public Engine::Behaviour {
public:
    // Presses from code (tools, tests) as well as from the object's Button.
    Engine::Rx::Subject<Engine::Rx::Unit>& ClickInput() { return _clickInput; }

    virtual void Click() {}
    void Redraw(bool flg);
    // The sprite Redraw chose last; empty before the first Redraw.
    const std::string& Sprite() const { return _sprite; }

    void SetSprites(std::string on, std::string off);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;

private:
    std::string _SpriteOn;
    std::string _SpriteOff;
    std::string _sprite;
    Engine::Rx::Subject<Engine::Rx::Unit> _clickInput;
};

} // namespace LoomLib
