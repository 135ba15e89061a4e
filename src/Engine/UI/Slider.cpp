/*
 * Turns touches into a value and shows it through the fill image and the handle. Update follows
 * one finger and hands its position to DragTo, which maps it onto the range and calls SetValue;
 * that clamps, redraws, then publishes. Start and SetRange go through SetValueWithoutNotify
 * instead, so they publish nothing. Between frames _dragFinger holds the dragging finger's id, or
 * -1 for none.
 */
#include "Engine/UI/Slider.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Device/Input.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

// The comparison follows clamping, so dragging on past an end publishes nothing. Subscribers run
// last and find value and visuals already updated.
void Slider::SetValue(float value) {
    float clamped = Clamp(value);
    if (clamped == _value) return;
    _value = clamped;
    Redraw();
    _onValueChanged.OnNext(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    Redraw();
}

// Takes the bounds in either order, as std::clamp needs min <= max. With value 8, SetRange(5, 0)
// gives 0..5 and value 5.
void Slider::SetRange(float minValue, float maxValue) {
    _minValue = std::min(minValue, maxValue);
    _maxValue = std::max(minValue, maxValue);
    SetValueWithoutNotify(_value);
}

float Slider::NormalizedValue() const {
    if (_maxValue <= _minValue) return 0.0f;
    return (_value - _minValue) / (_maxValue - _minValue);
}

float Slider::Clamp(float value) const {
    float v = std::clamp(value, _minValue, _maxValue);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Redraw() {
    const float t = NormalizedValue();
    if (_fillImage) _fillImage->SetFillAmount(t);
    if (_handleRect) {
        auto* track = GetSceneObject()->GetComponent<RectTransform>();
        const float width = track ? track->Size().x : 0.0f;
        Vector2 p = _handleRect->AnchoredPosition();
        // Counted from the middle of the track: t 0.25 on a width of 200 gives x -50.
        _handleRect->SetAnchoredPosition({(t - 0.5f) * width, p.y});
    }
}

bool Slider::HitsThis(Vector2 screenPoint) const {
    Graphic* hit = EventSystem::Raycast(screenPoint);
    // Climbing the parents lets a touch on a child, such as a handle placed below this object,
    // count as a hit.
    for (const SceneObject* o = hit ? hit->GetSceneObject() : nullptr; o; o = o->Parent())
        if (o == GetSceneObject()) return true;
    return false;
}

void Slider::DragTo(Vector2 screenPoint) {
    auto* track = GetSceneObject()->GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !CanvasRenderer::ScreenToLocal(GetTransform(), screenPoint, local)) return;
    const Rect rect = track->GetRect();
    if (rect.width <= 0.0f) return;
    // With rect.x -100 and width 200, local.x 50 gives t 0.75; a range of 0..10 then gives 7.5.
    const float t = std::clamp((local.x - rect.x) / rect.width, 0.0f, 1.0f);
    SetValue(_minValue + t * (_maxValue - _minValue));
}

void Slider::Update() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (_dragFinger < 0) {
            if (touch.phase == TouchPhase::Began && _interactable && HitsThis(touch.position)) {
                _dragFinger = touch.fingerId;
                DragTo(touch.position);
            }
            continue;
        }
        if (touch.fingerId != _dragFinger) continue;
        // The lifting position still counts; a cancelled touch leaves the value as it was.
        if (touch.phase != TouchPhase::Canceled) DragTo(touch.position);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) _dragFinger = -1;
    }
    // A finger that vanished without an Ended or Canceled phase would otherwise block every later
    // drag.
    if (_dragFinger >= 0) {
        bool present = false;
        for (int i = 0; i < Input::TouchCount(); ++i)
            present = present || Input::GetTouch(i).fingerId == _dragFinger;
        if (!present) _dragFinger = -1;
    }
}

// Fields fills the members directly, so the loaded value is first clamped and shown here.
void Slider::Start() {
    SetValueWithoutNotify(_value);
}

void Slider::OnDisable() {
    _dragFinger = -1;
}

void Slider::Fields(FieldVisitor& visitor) {
    visitor.Field("minValue", _minValue);
    visitor.Field("maxValue", _maxValue);
    visitor.Field("value", _value);
    visitor.Field("wholeNumbers", _wholeNumbers);
    visitor.Field("interactable", _interactable);
    visitor.Field("_fillImage", _fillImage);
    visitor.Field("_handleRect", _handleRect);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::Slider);

} // namespace Engine::UI
