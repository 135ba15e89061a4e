#pragma once

#include "Engine/Math/Color.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// How something is drawn: a colour, named float and colour properties and an optional shader name
// that whoever draws with it may read. A content asset (`Materials/Line.json`):
//   {"color": "#FF49D2", "floats": {"_OutlineWidth": 3}, "colors": {"_OutlineColor": "#B02A8C"},
//    "shader": "Line"}
// loaded once through Resources and shared; renderers copy it when asked for their own instance.
class Material {
public:
    Material() = default;
    explicit Material(Engine::Color color) : _color(color) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }

    bool HasFloat(std::string_view name) const;
    // `fallback` when the material has no such property.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);

    bool HasColor(std::string_view name) const;
    Engine::Color GetColor(std::string_view name, Engine::Color fallback = Engine::Color::White()) const;
    void SetColor(std::string_view name, Engine::Color value);

    bool HasProperty(std::string_view name) const { return HasFloat(name) || HasColor(name); }

    // Reads the JSON form; bad content logs a line naming `file` and gives nullptr.
    static std::shared_ptr<Material> Parse(std::string_view text, const std::string& file);

private:
    std::string _name;
    std::string _shader;
    Engine::Color _color = Engine::Color::White();
    // Few properties per material: a flat list beats a map.
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, Engine::Color>> _colors;
};

} // namespace Engine
