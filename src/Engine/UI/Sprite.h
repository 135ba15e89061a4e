#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

// A picture for an Image, made of vector layers in a box of its native size (units, y up, origin at
// the lower-left corner). An Image stretches the box over its rectangle and multiplies the layer
// colours by its own colour. Content: Sprites/NAME.json, loaded by path ("Sprites/Coin"):
//   { "size": [96, 96], "layers": [
//       { "shape": "Circle", "center": [48, 48], "size": [96, 96], "color": "#F2B134",
//         "outlineColor": "#C98A1B", "outlineWidth": 6 },
//       { "shape": "Polygon", "points": [[30, 30], [66, 30], [48, 70]], "color": "#FFF" },
//       { "shape": "Text", "center": [48, 46], "text": "C", "fontSize": 56, "bold": true } ] }
// Shapes: Rectangle, RoundedRectangle (cornerRadius), Circle (the ellipse in its box), Pill,
// Polygon (points), Text (one line centred on center).
class Sprite {
public:
    struct Layer {
        enum class Kind { Rectangle, RoundedRectangle, Circle, Pill, Polygon, Text };
        Kind kind = Kind::Rectangle;
        Vector2 center;
        Vector2 size;
        float cornerRadius = 0.0f;
        std::vector<Vector2> points;
        Color color = Color::White();
        Color outlineColor = Color::Clear();
        float outlineWidth = 0.0f;
        std::string text;
        float fontSize = 32.0f;
        bool bold = true;
    };

    Sprite(std::string name, Vector2 size, std::vector<Layer> layers);

    // Reads the format above. Bad input logs one error naming `name` and the JSON path, and gives
    // nullptr.
    static std::shared_ptr<Sprite> Parse(std::string_view json, const std::string& name);

    const std::string& Name() const { return _name; }
    Vector2 Size() const { return _size; }
    const std::vector<Layer>& Layers() const { return _layers; }

private:
    std::string _name;
    Vector2 _size;
    std::vector<Layer> _layers;
};

} // namespace Engine::UI

namespace Engine {
template <> struct EnumTraits<UI::Sprite::Layer::Kind> {
    static constexpr std::array<EnumEntry, 6> Entries{
        {{0, "Rectangle"}, {1, "RoundedRectangle"}, {2, "Circle"}, {3, "Pill"}, {4, "Polygon"}, {5, "Text"}}};
};
} // namespace Engine
