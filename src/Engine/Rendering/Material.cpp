#include "Engine/Rendering/Material.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine {

namespace {
template <class List> auto Find(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

std::optional<Color> ReadColor(const nlohmann::json& j) {
    if (j.is_string()) return Color::ParseHtml(j.get<std::string>());
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return std::nullopt;
        c[i] = j[i].get<float>();
    }
    return Color{c[0], c[1], c[2], c[3]};
}
} // namespace

bool Material::HasFloat(std::string_view name) const {
    return Find(_floats, name) != _floats.end();
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = Find(_floats, name);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = Find(_floats, name);
    if (it == _floats.end())
        _floats.emplace_back(std::string(name), value);
    else
        it->second = value;
}

bool Material::HasColor(std::string_view name) const {
    return Find(_colors, name) != _colors.end();
}

Color Material::GetColor(std::string_view name, Engine::Color fallback) const {
    auto it = Find(_colors, name);
    return it == _colors.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view name, Engine::Color value) {
    auto it = Find(_colors, name);
    if (it == _colors.end())
        _colors.emplace_back(std::string(name), value);
    else
        it->second = value;
}

std::shared_ptr<Material> Material::Parse(std::string_view text, const std::string& file) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Debug::ForceError(file + ": a material must be a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->SetName(file);
    auto fail = [&](const std::string& where, const std::string& what) {
        Debug::ForceError(file + ": " + where + ": " + what);
        return nullptr;
    };
    for (auto& [key, value] : json.items()) {
        if (key == "color") {
            auto c = ReadColor(value);
            if (!c) return fail("/color", "expected a colour like \"#RRGGBB\"");
            material->SetColor(*c);
        } else if (key == "shader") {
            if (!value.is_string()) return fail("/shader", "expected a text");
            material->SetShader(value.get<std::string>());
        } else if (key == "floats") {
            if (!value.is_object()) return fail("/floats", "expected an object of numbers");
            for (auto& [name, f] : value.items()) {
                if (!f.is_number() || !std::isfinite(f.get<double>()))
                    return fail("/floats/" + name, "expected a number");
                material->SetFloat(name, f.get<float>());
            }
        } else if (key == "colors") {
            if (!value.is_object()) return fail("/colors", "expected an object of colours");
            for (auto& [name, c] : value.items()) {
                auto parsed = ReadColor(c);
                if (!parsed) return fail("/colors/" + name, "expected a colour like \"#RRGGBB\"");
                material->SetColor(name, *parsed);
            }
        } else {
            Debug::LogWarning(file + ": /" + key + ": unknown field, ignored");
        }
    }
    return material;
}

namespace {
const bool g_loaderRegistered = [] {
    Resources::RegisterLoader<Material>([](const std::string& path) -> std::shared_ptr<Material> {
        auto text = Resources::LoadText(path);
        if (!text) {
            Debug::ForceError("Material '" + path + "' not found under the content directory");
            return nullptr;
        }
        return Material::Parse(*text, path);
    });
    return true;
}();
} // namespace

} // namespace Engine
