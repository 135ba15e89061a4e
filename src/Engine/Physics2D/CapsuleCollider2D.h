#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Physics2D/Collider2D.h"

#include <array>

namespace Engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

template <> struct EnumTraits<CapsuleDirection2D> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "Vertical"}, {1, "Horizontal"}}};
};

// A rectangle of `size` with round ends along `direction`: the ends' diameter is the smaller side.
class CapsuleCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    CapsuleDirection2D Direction() const { return _direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShapes(ShapeList& shapes) const override;
    void ShapeFields(FieldVisitor& visitor) override;

private:
    Vector2 _size{0.5f, 1.0f};
    CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

} // namespace Engine
