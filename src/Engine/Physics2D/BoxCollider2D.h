#pragma once

#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

// A rectangle of `size` centred on the offset.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(ShapeList& shapes) const override;
    void ShapeFields(FieldVisitor& visitor) override;

private:
    Vector2 _size = Vector2::One();
};

} // namespace Engine
