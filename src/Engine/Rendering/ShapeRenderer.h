#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Renderer.h"

#include <array>
#include <vector>

namespace Engine {

enum class ShapeType { Circle, Ellipse, Box, RoundedBox, Polygon, Polyline, Arc, Ring, Star };
template <> struct EnumTraits<ShapeType> {
    static constexpr std::array<EnumEntry, 9> Entries{{{0, "Circle"},
                                                       {1, "Ellipse"},
                                                       {2, "Box"},
                                                       {3, "RoundedBox"},
                                                       {4, "Polygon"},
                                                       {5, "Polyline"},
                                                       {6, "Arc"},
                                                       {7, "Ring"},
                                                       {8, "Star"}}};
};

// A vector shape in the object's local plane (z = 0), drawn with the object's world transform
// (rotation and scale included). Sizes are in local units, angles in degrees turning from +x
// towards +y.
//
// Which fields a shape reads: Circle radius; Ellipse and Box size (full width and height);
// RoundedBox size and cornerRadius; Polygon points; Polyline points, width and closed; Arc
// innerRadius, radius, startAngle and endAngle (inner radius 0 makes a pie slice); Ring innerRadius
// and radius; Star corners, innerRadius and radius. Every shape is centred on `offset`.
//
// Drawn as: the shadow (the shape in shadowColor moved by shadowOffset), the outline (outlineWidth
// all round the outside of the shape), then the fill, flat or a vertical gradient from colour at
// the top to gradientColor at the bottom. Changing the points through SetPoints (not by holding
// on to Points()) is what tells the renderer to rebuild its outline.
class ShapeRenderer : public Renderer {
public:
    ShapeType Shape() const { return _shape; }
    void SetShape(ShapeType shape) {
        _shape = shape;
        _dirty = true;
    }
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) {
        _offset = offset;
        _dirty = true;
    }
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        _dirty = true;
    }
    float InnerRadius() const { return _innerRadius; }
    void SetInnerRadius(float radius) {
        _innerRadius = radius;
        _dirty = true;
    }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) {
        _size = size;
        _dirty = true;
    }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) {
        _cornerRadius = radius;
        _dirty = true;
    }
    float StartAngle() const { return _startAngle; }
    float EndAngle() const { return _endAngle; }
    void SetAngles(float startDegrees, float endDegrees) {
        _dirty = true;
        _startAngle = startDegrees;
        _endAngle = endDegrees;
    }
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points) {
        _points = std::move(points);
        _dirty = true;
    }
    float Width() const { return _width; }
    void SetWidth(float width) {
        _width = width;
        _dirty = true;
    }
    bool Closed() const { return _closed; }
    void SetClosed(bool closed) {
        _closed = closed;
        _dirty = true;
    }
    int Corners() const { return _corners; }
    void SetCorners(int corners) {
        _corners = corners;
        _dirty = true;
    }

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    bool Gradient() const { return _gradient; }
    Engine::Color GradientColor() const { return _gradientColor; }
    void SetGradient(bool gradient, Engine::Color bottom) {
        _gradient = gradient;
        _gradientColor = bottom;
    }
    Engine::Color OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutline(Engine::Color color, float width) {
        _dirty = true;
        _outlineColor = color;
        _outlineWidth = width;
    }
    Engine::Color ShadowColor() const { return _shadowColor; }
    Vector2 ShadowOffset() const { return _shadowOffset; }
    void SetShadow(Engine::Color color, Vector2 offset) {
        _shadowColor = color;
        _shadowOffset = offset;
    }

    // The fill outline in local units, flattened to `tolerance`.
    void BuildPath(Rendering::Path& path, float tolerance) const;

    void Draw(RenderContext& context) override;
    bool DrawSignature(std::uint64_t& signature) const override;
    void Fields(FieldVisitor& v) override;

private:
    ShapeType _shape = ShapeType::Circle;
    Vector2 _offset;
    float _radius = 0.5f;
    float _innerRadius = 0.25f;
    Vector2 _size{1.0f, 1.0f};
    float _cornerRadius = 0.1f;
    float _startAngle = 0.0f;
    float _endAngle = 360.0f;
    std::vector<Vector2> _points;
    float _width = 0.1f;
    bool _closed = false;
    int _corners = 5;
    Engine::Color _color = Engine::Color::White();
    bool _gradient = false;
    Engine::Color _gradientColor = Engine::Color::White();
    Engine::Color _outlineColor = Engine::Color::Black();
    float _outlineWidth = 0.0f;
    Engine::Color _shadowColor = Engine::Color::Clear();
    Vector2 _shadowOffset{0.0f, -0.08f};

    // The outlines of the last draw, kept while nothing changes them (and the scale on screen
    // stays about the same), so that a still shape costs no path building.
    Rendering::Path _fill;
    Rendering::Path _outline;
    float _builtTolerance = 0.0f;
    bool _dirty = true;
    std::uint32_t _builds = 0; // paths built so far: the geometry's part of the draw signature
};

} // namespace Engine
