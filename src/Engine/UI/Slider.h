#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Subject.h"

namespace Engine::UI {

class Image;
class RectTransform;

// A horizontal value slider on an object with a graphic (its track and hit area). A touch that
// begins on the track or anything below it drags the value to the pointer's place along the track,
// until it lifts. The fill image's fill amount and the handle's horizontal place follow the value.
// Serialised fields: minValue, maxValue, value, wholeNumbers, interactable, _fillImage, _handleRect.
class Slider : public Behaviour {
public:
    // Every change of the value, from a drag or from SetValue.
    Rx::Observable<float> OnValueChanged() const { return _onValueChanged.AsObservable(); }

    float Value() const { return _value; }
    // Clamped to the range (rounded when wholeNumbers); an unchanged value publishes nothing.
    void SetValue(float value);
    // Sets the value without publishing it.
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    // The value as a share of the range, 0..1.
    float NormalizedValue() const;
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsDragging() const { return _dragFinger >= 0; }

    void Fields(FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    float Clamp(float value) const;
    void Redraw();
    bool HitsThis(Vector2 screenPoint) const;
    void DragTo(Vector2 screenPoint);

    Rx::Subject<float> _onValueChanged;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    bool _interactable = true;
    Ref<Image> _fillImage;
    Ref<RectTransform> _handleRect;
    int _dragFinger = -1;
};

} // namespace Engine::UI
