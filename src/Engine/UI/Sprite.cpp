#include "Engine/UI/Sprite.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace Engine::UI {

namespace {
using nlohmann::json;

// Reading stops at the first problem; `error` then names the JSON path.
struct Reader {
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where.empty() ? what : where + ": " + what;
        return false;
    }
    bool Number(const json& j, const std::string& where, float& out) {
        if (!j.is_number()) return Fail(where, "expected a number");
        out = j.get<float>();
        if (!std::isfinite(out)) return Fail(where, "expected a finite number");
        return true;
    }
    bool Vec(const json& j, const std::string& where, Vector2& out) {
        if (!j.is_array() || j.size() != 2) return Fail(where, "expected [x, y]");
        return Number(j[0], where + "/0", out.x) && Number(j[1], where + "/1", out.y);
    }
    bool Colour(const json& j, const std::string& where, Color& out) {
        if (j.is_string()) {
            auto c = Color::ParseHtml(j.get<std::string>());
            if (!c) return Fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            out = *c;
            return true;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float v[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < j.size(); ++i)
                if (!Number(j[i], where + "/" + std::to_string(i), v[i])) return false;
            out = {v[0], v[1], v[2], v[3]};
            return true;
        }
        return Fail(where, "expected a colour");
    }
    bool LayerFrom(const json& j, const std::string& where, Sprite::Layer& layer) {
        if (!j.is_object()) return Fail(where, "a layer must be a JSON object");
        if (!j.contains("shape") || !j["shape"].is_string())
            return Fail(where + "/shape", "missing shape name");
        auto kind = EnumParse<Sprite::Layer::Kind>(j["shape"].get<std::string>());
        if (!kind) return Fail(where + "/shape", "unknown shape \"" + j["shape"].get<std::string>() + "\"");
        layer.kind = *kind;
        for (auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            bool ok = true;
            if (key == "shape") continue;
            if (key == "center")
                ok = Vec(value, at, layer.center);
            else if (key == "size")
                ok = Vec(value, at, layer.size);
            else if (key == "cornerRadius")
                ok = Number(value, at, layer.cornerRadius);
            else if (key == "color")
                ok = Colour(value, at, layer.color);
            else if (key == "outlineColor")
                ok = Colour(value, at, layer.outlineColor);
            else if (key == "outlineWidth")
                ok = Number(value, at, layer.outlineWidth);
            else if (key == "fontSize")
                ok = Number(value, at, layer.fontSize);
            else if (key == "bold") {
                if (!value.is_boolean()) return Fail(at, "expected true or false");
                layer.bold = value.get<bool>();
            } else if (key == "text") {
                if (!value.is_string()) return Fail(at, "expected a text");
                layer.text = value.get<std::string>();
            } else if (key == "points") {
                if (!value.is_array()) return Fail(at, "expected a list of [x, y]");
                layer.points.resize(value.size());
                for (size_t i = 0; i < value.size() && ok; ++i)
                    ok = Vec(value[i], at + "/" + std::to_string(i), layer.points[i]);
            } else {
                return Fail(at, "unknown key");
            }
            if (!ok) return false;
        }
        if (layer.kind == Sprite::Layer::Kind::Polygon && layer.points.size() < 3)
            return Fail(where + "/points", "a polygon needs at least 3 points");
        return true;
    }
};

[[maybe_unused]] const bool g_loaderRegistered = [] {
    Resources::RegisterLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        auto text = Resources::LoadText(path);
        if (!text) {
            Debug::LogError("Sprite '" + path + "': no such file under the content directory");
            return nullptr;
        }
        return Sprite::Parse(*text, path + ".json");
    });
    return true;
}();
} // namespace

Sprite::Sprite(std::string name, Vector2 size, std::vector<Layer> layers)
    : _name(std::move(name)), _size(size), _layers(std::move(layers)) {}

std::shared_ptr<Sprite> Sprite::Parse(std::string_view text, const std::string& name) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError(name + ": not valid JSON");
        return nullptr;
    }
    Reader reader;
    Vector2 size;
    std::vector<Layer> layers;
    if (!j.is_object()) {
        reader.Fail("", "a sprite must be a JSON object");
    } else if (!j.contains("size")) {
        reader.Fail("/size", "missing");
    } else if (reader.Vec(j["size"], "/size", size) && !(size.x > 0.0f && size.y > 0.0f)) {
        reader.Fail("/size", "must be positive");
    } else if (j.contains("layers")) {
        const json& list = j["layers"];
        if (!list.is_array()) reader.Fail("/layers", "expected a list of layers");
        for (size_t i = 0; list.is_array() && i < list.size() && reader.error.empty(); ++i) {
            Layer layer;
            if (reader.LayerFrom(list[i], "/layers/" + std::to_string(i), layer))
                layers.push_back(std::move(layer));
        }
    }
    if (!reader.error.empty()) {
        Debug::LogError(name + ": " + reader.error);
        return nullptr;
    }
    std::string bare = name.ends_with(".json") ? name.substr(0, name.size() - 5) : name;
    return std::make_shared<Sprite>(std::move(bare), size, std::move(layers));
}

} // namespace Engine::UI
