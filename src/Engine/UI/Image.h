#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Affine2D.h"
#include "Engine/UI/Graphic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Material;
}
namespace Engine::Rendering {
class Rasterizer;
}

namespace Engine::UI {

class Sprite;
struct Rect;

// A filled shape in its rectangle, or a sprite stretched over it (tinted by the colour). Optional
// outline (drawn inside the edge), vertical gradient (from topColor at the top to the colour at
// the bottom), and a soft drop shadow. The fill amount shows part of it: a horizontal or vertical
// bar growing from its origin edge, or a clock sweep starting at the origin edge's middle.
// Serialised fields: color, raycastTarget, sprite (asset "Sprites/NAME"), shape, cornerRadius,
// topColor, outlineColor, outlineWidth, shadowColor, shadowOffset, shadowSoftness, fillAmount,
// fillMethod, fillOrigin, fillClockwise, material (asset "Materials/NAME").
// A material whose shader is one of CoverShaders' draws that look over the rectangle instead of
// the shape or sprite; any other material leaves the image as it is.
class Image : public Graphic {
public:
    enum class Shape { Rectangle, RoundedRectangle, Circle, Pill };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills grow from the left unless the origin is Right, vertical ones from the
    // bottom unless it is Top; a radial fill starts at the middle of the origin edge.
    enum class FillOrigin { Bottom, Right, Top, Left };

    Image();
    ~Image() override;

    Shape GetShape() const { return _shape; }
    void SetShape(Shape shape) { _shape = shape; }
    // Units; held to half the shorter side when drawn.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    // Transparent: no gradient.
    Color TopColor() const { return _topColor; }
    void SetTopColor(Color color) { _topColor = color; }
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) { _outlineColor = color; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width; }
    // Transparent: no shadow. The offset is in units (y up); the softness is the blur in units.
    Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Color color) { _shadowColor = color; }
    Vector2 ShadowOffset() const { return _shadowOffset; }
    void SetShadowOffset(Vector2 offset) { _shadowOffset = offset; }
    float ShadowSoftness() const { return _shadowSoftness; }
    void SetShadowSoftness(float softness) { _shadowSoftness = softness; }

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount); // clamped to [0, 1]
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    // Sizes the rectangle to the sprite's native size; without a sprite nothing changes.
    void SetNativeSize();

    // The material as set (shared with whoever else uses it); nullptr: none.
    const std::shared_ptr<Engine::Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Engine::Material> material);
    // This image's own copy of the material, made on first use after each SetSharedMaterial, so
    // changing its properties leaves the asset and other images alone; nullptr without a material.
    std::shared_ptr<Engine::Material> Material();

    void Draw(const DrawContext& context) override;
    void Fields(FieldVisitor& visitor) override;

private:
    void DrawBody(Rendering::Rasterizer& target, const Rendering::Affine2D& toPixels,
                  const DrawContext& context, const Rect& rect);
    void DrawSprite(Rendering::Rasterizer& target, const Rendering::Affine2D& toPixels,
                    const DrawContext& context, const Rect& rect);
    void DrawShadow(Rendering::Rasterizer& target, const Rendering::Affine2D& toPixels,
                    const DrawContext& context, const Rect& rect);
    std::vector<Vector2> Contour(const Rect& rect, float inset, float tolerance) const;
    void Contour(const Rect& rect, float inset, float tolerance, std::vector<Vector2>& out) const;

    // The blurred shadow of the last frame, kept while the shape and its scale stay the same.
    struct ShadowCache;
    std::unique_ptr<ShadowCache> _shadowCache;

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Engine::Material> _material;
    bool _materialIsOwn = false;
    std::vector<std::uint8_t> _shaderScratch;
    Shape _shape = Shape::Rectangle;
    float _cornerRadius = 16.0f;
    Color _topColor = Color::Clear();
    Color _outlineColor = Color::Clear();
    float _outlineWidth = 0.0f;
    Color _shadowColor = Color::Clear();
    Vector2 _shadowOffset{0.0f, -6.0f};
    float _shadowSoftness = 10.0f;
    float _fillAmount = 1.0f;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Bottom;
    bool _fillClockwise = true;
};

} // namespace Engine::UI

namespace Engine {
template <> struct EnumTraits<UI::Image::Shape> {
    static constexpr std::array<EnumEntry, 4> Entries{
        {{0, "Rectangle"}, {1, "RoundedRectangle"}, {2, "Circle"}, {3, "Pill"}}};
};
template <> struct EnumTraits<UI::Image::FillMethod> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial360"}}};
};
template <> struct EnumTraits<UI::Image::FillOrigin> {
    static constexpr std::array<EnumEntry, 4> Entries{{{0, "Bottom"}, {1, "Right"}, {2, "Top"}, {3, "Left"}}};
};
} // namespace Engine
