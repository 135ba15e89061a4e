#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>

namespace Engine::UI {

class Canvas;
class RectTransform;
struct DrawContext;

// Something a canvas draws in its element's rectangle. A raycast target catches pointer hits
// (its rectangle, whatever it draws, even when transparent). Adds a RectTransform to its object
// when there is none.
class Graphic : public Behaviour {
public:
    Graphic();
    ~Graphic() override;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform* GetRectTransform() const;
    // The root canvas this graphic is drawn by; nullptr outside any canvas.
    Canvas* GetCanvas() const;

    // Whether a point of this graphic's local space (canvas units) hits it.
    virtual bool HitTest(Vector2 localPoint) const;
    virtual void Draw(const DrawContext& context) = 0;

    void Awake() override;

protected:
    void OnDestroyRequested() override;
    // The fields every graphic has: color, raycastTarget.
    void GraphicFields(FieldVisitor& visitor);

    Color _color = Color::White();
    bool _raycastTarget = true;

private:
    // Found again once an element is made, destroyed or moved.
    mutable RectTransform* _rect = nullptr;
    mutable std::uint64_t _rectRevision = ~std::uint64_t{0};
};

} // namespace Engine::UI
