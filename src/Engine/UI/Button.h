#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Subject.h"
#include "Engine/Rx/Unit.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>

namespace Engine::UI {

// A pressable UI element, on an object with a graphic (its hit area). A press and a release of one
// pointer both over it make a click. While pressed (and the pointer is over it) the element and
// everything below it shrinks to pressedScale about its pivot and darkens by pressedTint; a
// button that is not interactable (its own flag, or a CanvasGroup above) shows greyed and takes no
// clicks. The look eases in and out over transitionDuration seconds of real time.
// Serialised fields: interactable, pressedScale, pressedTint, disabledTint, disabledGrey,
// transitionDuration.
class Button : public Behaviour {
public:
    // One value per click; observers may destroy the button.
    Rx::Observable<Rx::Unit> OnClick() const { return _onClick.AsObservable(); }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // The own flag, an active and enabled button, and no CanvasGroup above that forbids it.
    bool IsInteractable() const;

    // A click as if pressed and released over it; nothing when not interactable.
    void Click();

    // Whether a pointer holds it down while over it.
    bool IsPressed() const { return _pressed; }
    // How the look is now: the scale, the colour multiplier and how grey (0..1).
    float PressScale() const;
    Color Tint() const;
    float Greyness() const;

    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float scale) { _pressedScale = scale; }
    Color PressedTint() const { return _pressedTint; }
    void SetPressedTint(Color tint) { _pressedTint = tint; }

    // For the event system.
    void SetPressed(bool pressed);

    void Fields(FieldVisitor& visitor) override;
    void Update() override;
    void OnDisable() override;

private:
    Rx::Subject<Rx::Unit> _onClick;
    bool _interactable = true;
    float _pressedScale = 0.95f;
    Color _pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color _disabledTint{0.92f, 0.92f, 0.92f, 0.85f};
    float _disabledGrey = 0.85f;
    float _transitionDuration = 0.08f;
    bool _pressed = false;
    float _press = 0.0f; // 0 released .. 1 pressed, eased
    // What the canvas groups above allow, as of the UI revision kept beside it.
    mutable std::uint64_t _groupsRevision = ~std::uint64_t{0};
    mutable bool _groupsAllow = true;
};

} // namespace Engine::UI
