#pragma once

#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

// A circle centred on the offset; its radius scales with the larger of the object's x and y scales.
class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeList& shapes) const override;
    void ShapeFields(FieldVisitor& visitor) override;

private:
    float _radius = 0.5f;
};

} // namespace Engine
