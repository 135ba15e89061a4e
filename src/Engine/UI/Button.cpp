/*
 * Keeps a button's pressed flag and eases a 0..1 press amount towards it, from which the scale and
 * tint are derived. Whether it is interactable decides clicks, tint and greyness, and is worked
 * out on demand with the part that depends on parents cached.
 */
#include "Engine/UI/Button.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Ref.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Detail/UiRevision.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) SetPressed(false);
}

bool Button::IsInteractable() const {
    // The own flag and active state are tested each time; only the walk over the parents is
    // cached.
    if (!_interactable || !IsActiveAndEnabled()) return false;
    const std::uint64_t revision = Detail::HierarchyRevision();
    // The cached answer stands until the revision moves, so whatever changes a group's answer must
    // move it.
    if (revision == _groupsRevision) return _groupsAllow;
    _groupsAllow = true;
    for (const SceneObject* o = GetSceneObject(); o; o = o->Parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->Interactable()) {
            _groupsAllow = false;
            break;
        }
        // Tested after the group, so a CanvasGroup on the root canvas object still counts while
        // those above it don't.
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
    }
    _groupsRevision = revision;
    return _groupsAllow;
}

void Button::Click() {
    if (!IsInteractable()) return;
    // Kept last, since an observer may destroy this button.
    _onClick.OnNext();
}

void Button::SetPressed(bool pressed) {
    _pressed = pressed;
}

float Button::PressScale() const {
    // Half pressed with a scale of 0.95 gives 0.975.
    return 1.0f + (_pressedScale - 1.0f) * _press;
}

Color Button::Tint() const {
    if (!IsInteractable()) return _disabledTint;
    return Color::Lerp(Color::White(), _pressedTint, _press);
}

float Button::Greyness() const {
    return IsInteractable() ? 0.0f : _disabledGrey;
}

void Button::Update() {
    if (_pressed && !IsInteractable()) _pressed = false;
    const float target = _pressed ? 1.0f : 0.0f;
    if (_transitionDuration <= 0.0f) {
        _press = target;
        return;
    }
    // A full change takes the transition duration: 0.016 s frames at 0.08 s move by 0.2, so five
    // frames. The clamp to the target prevents swinging around it.
    const float step = Time::UnscaledDeltaTime() / _transitionDuration;
    _press = _press < target ? std::min(target, _press + step) : std::max(target, _press - step);
}

void Button::OnDisable() {
    _pressed = false;
    // Reset at once, or the button would come back still partly pressed.
    _press = 0.0f;
}

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", _interactable);
    v.Field("pressedScale", _pressedScale);
    v.Field("pressedTint", _pressedTint);
    v.Field("disabledTint", _disabledTint);
    v.Field("disabledGrey", _disabledGrey);
    v.Field("transitionDuration", _transitionDuration);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::Button);

} // namespace Engine::UI
