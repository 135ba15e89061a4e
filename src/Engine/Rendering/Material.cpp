/*
 * Keeps a material's named properties and builds materials from JSON. A loader registered during
 * static initialisation reads the text through Resources and hands it to Parse, which fills a new
 * Material through its setters. Parse gives either a complete material or nullptr, never a partly
 * filled one, while fields absent from the JSON keep the class defaults.
 */
#include "Engine/Rendering/Material.h"

#include "Engine/Content/Detail/JsonDocument.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Engine {

namespace {
// The list type is deduced, so the same linear search serves const getters and setters that modify
// the entry found.
template <class List> auto Find(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

using Detail::JsonNode;

// Takes an HTML colour text or an array of three or four numbers; with three, alpha stays 1, so
// [1, 0, 0] is opaque red. Array values are not clamped here.
std::optional<Color> ReadColor(const JsonNode& j) {
    if (j.IsString()) return Color::ParseHtml(std::string(j.String()));
    if (!j.IsArray() || (j.Size() != 3 && j.Size() != 4)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    std::size_t i = 0;
    for (const JsonNode& e : j) {
        auto v = e.Float();
        if (!v) return std::nullopt;
        // The size check above keeps i within the four slots.
        c[i++] = *v;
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

// Overwrites an existing entry or appends a new one, so a name occurs at most once. Floats and
// colours are separate lists and may share a name.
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
    std::string parseError;
    auto doc = Detail::JsonDocument::Parse(text, parseError);
    if (!doc || !doc->Root().IsObject()) {
        Debug::ForceError(file + ": a material must be a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->SetName(file);
    // Logs the file and the place inside it, such as "/floats/_OutlineWidth", and returns a
    // nullptr that Parse can pass straight on. The first error ends the parse.
    auto fail = [&](const std::string& where, const std::string& what) {
        Debug::ForceError(file + ": " + where + ": " + what);
        return nullptr;
    };
    for (const JsonNode* member : doc->Root().SortedMembers()) {
        const std::string_view key = member->Key();
        const JsonNode& value = *member;
        if (key == "color") {
            auto c = ReadColor(value);
            if (!c) return fail("/color", "expected a colour like \"#RRGGBB\"");
            // The one-argument overload sets the main colour; entries under "colors" go through
            // the named one below.
            material->SetColor(*c);
        } else if (key == "shader") {
            if (!value.IsString()) return fail("/shader", "expected a text");
            material->SetShader(std::string(value.String()));
        } else if (key == "floats") {
            if (!value.IsObject()) return fail("/floats", "expected an object of numbers");
            for (const JsonNode* f : value.SortedMembers()) {
                const std::string name(f->Key());
                if (!f->IsNumber()) return fail("/floats/" + name, "expected a number");
                // Being a number is not enough: a value beyond float range, such as 1e39, gets its
                // own message.
                auto v = f->Float();
                if (!v) return fail("/floats/" + name, "expected a finite number within float range");
                material->SetFloat(name, *v);
            }
        } else if (key == "colors") {
            if (!value.IsObject()) return fail("/colors", "expected an object of colours");
            for (const JsonNode* c : value.SortedMembers()) {
                const std::string name(c->Key());
                auto parsed = ReadColor(*c);
                if (!parsed) return fail("/colors/" + name, "expected a colour like \"#RRGGBB\"");
                material->SetColor(name, *parsed);
            }
        } else {
            // An unknown field only warns, so the rest of the material still loads.
            Debug::LogWarning(file + ": /" + std::string(key) + ": unknown field, ignored");
        }
    }
    return material;
}

namespace {
// The variable exists so that its initialiser runs and registers the loader; its value carries no
// information.
const bool g_loaderRegistered = [] {
    Resources::RegisterLoader<Material>([](const std::string& path) -> std::shared_ptr<Material> {
        auto text = Resources::LoadText(path);
        if (!text) {
            Debug::ForceError("Material '" + path + "' not found under the content directory");
            return nullptr;
        }
        // The path becomes both the material's name and the prefix of its error messages.
        return Material::Parse(*text, path);
    });
    return true;
}();
} // namespace

} // namespace Engine
