/*
 * Turns sprite JSON into an immutable Sprite and registers the loader that does so for content
 * paths. Parse reads the size, then the layers in file order, through a Reader that records the
 * first problem together with its JSON path. Each Reader method returns false on failure, and its
 * callers stop there. Parse looks at the recorded error at the end: either it logs that one
 * message and returns nullptr, or it builds the sprite, so a half-read sprite never gets out.
 */
#include "Engine/UI/Sprite.h"

#include "Engine/Content/Detail/JsonDocument.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <cmath>
#include <limits>
#include <optional>

namespace Engine::UI {

namespace {
using Detail::JsonNode;

// A JSON path, spelled out only when an error needs it (most files have none).
struct Path {
    // Each Path points at its parent and views its key without copying, so both must outlive it.
    // The chain lives on the stack of the reading calls, which holds as long as no Path is stored
    // beyond them.
    const Path* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;

    Path Member(std::string_view k) const { return {this, k, 0, false}; }
    Path Element(std::size_t i) const { return {this, {}, i, true}; }
    // Walks up to the root and joins on the way back: member "layers", element 2, member "size"
    // gives "/layers/2/size". The root alone gives an empty string, and Fail then leaves out the
    // prefix.
    std::string Str() const {
        if (!parent) return std::string(key);
        return parent->Str() + "/" + (isIndex ? std::to_string(index) : std::string(key));
    }
};

// Reading stops at the first problem; `error` then names the JSON path.
struct Reader {
    std::string error;

    // Returns false in every case, so a caller can report and leave in one statement. Later
    // failures do not replace the first message.
    bool Fail(const Path& where, const std::string& what) {
        if (error.empty()) {
            const std::string at = where.Str();
            error = at.empty() ? what : at + ": " + what;
        }
        return false;
    }
    bool Number(const JsonNode& j, const Path& where, float& out) {
        if (!j.IsNumber()) return Fail(where, "expected a number");
        auto v = j.Float();
        if (!v) return Fail(where, "expected a finite number within float range");
        out = *v;
        return true;
    }
    // If y fails, out.x has already been written; this does no harm because Parse discards
    // everything once an error is set.
    bool Vec(const JsonNode& j, const Path& where, Vector2& out) {
        if (!j.IsArray() || j.Size() != 2) return Fail(where, "expected [x, y]");
        auto it = j.begin();
        if (!Number(*it, where.Element(0), out.x)) return false;
        ++it;
        return Number(*it, where.Element(1), out.y);
    }
    bool Colour(const JsonNode& j, const Path& where, Color& out) {
        if (j.IsString()) {
            auto c = Color::ParseHtml(std::string(j.String()));
            if (!c) return Fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            out = *c;
            return true;
        }
        if (j.IsArray() && (j.Size() == 3 || j.Size() == 4)) {
            // Alpha starts at 1, so [1, 0.5, 0] reads as an opaque colour.
            float v[4] = {0, 0, 0, 1};
            std::size_t i = 0;
            for (const JsonNode& e : j) {
                if (!Number(e, where.Element(i), v[i])) return false;
                ++i;
            }
            out = {v[0], v[1], v[2], v[3]};
            return true;
        }
        return Fail(where, "expected a colour");
    }
    // Fills a layer that starts with its defaults, so keys absent from the JSON keep them. Only
    // "shape" is required; it is read ahead of the loop, which then skips it.
    bool LayerFrom(const JsonNode& j, const Path& where, Sprite::Layer& layer) {
        if (!j.IsObject()) return Fail(where, "a layer must be a JSON object");
        const JsonNode* shape = j.Find("shape");
        if (!shape || !shape->IsString()) return Fail(where.Member("shape"), "missing shape name");
        const std::string shapeName(shape->String());
        auto kind = EnumParse<Sprite::Layer::Kind>(shapeName);
        if (!kind) return Fail(where.Member("shape"), "unknown shape \"" + shapeName + "\"");
        layer.kind = *kind;
        // Keys in order, so the first problem reported does not depend on how the file is laid out.
        for (const JsonNode* member : j.SortedMembers()) {
            const std::string_view key = member->Key();
            const JsonNode& value = *member;
            const Path at = where.Member(key);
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
                if (!value.IsBool()) return Fail(at, "expected true or false");
                layer.bold = value.Bool();
            } else if (key == "text") {
                if (!value.IsString()) return Fail(at, "expected a text");
                layer.text = value.String();
            } else if (key == "points") {
                if (!value.IsArray()) return Fail(at, "expected a list of [x, y]");
                // Sized up front so that each point can be read straight into its place.
                layer.points.resize(value.Size());
                std::size_t i = 0;
                for (const JsonNode& point : value) {
                    if (!Vec(point, at.Element(i), layer.points[i])) return false;
                    ++i;
                }
            } else {
                // Unknown keys are errors, so a misspelt name is reported instead of silently
                // leaving a default. A new Layer field therefore needs its own branch above.
                return Fail(at, "unknown key");
            }
            if (!ok) return false;
        }
        // Checked after the loop because "points" may be missing altogether, which leaves the list
        // empty. Other shapes may have any number of points.
        if (layer.kind == Sprite::Layer::Kind::Polygon && layer.points.size() < 3)
            return Fail(where.Member("points"), "a polygon needs at least 3 points");
        return true;
    }
};

// The variable exists only for its initialiser, which registers the loader during static
// initialisation. The loader adds ".json" to the path so that errors name the file; Parse takes it
// off again for the sprite's name.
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

// Checks nothing itself: the positive size and the polygon point count are ensured by Parse, not
// for sprites built directly.
Sprite::Sprite(std::string name, Vector2 size, std::vector<Layer> layers)
    : _name(std::move(name)), _size(size), _layers(std::move(layers)) {}

std::shared_ptr<Sprite> Sprite::Parse(std::string_view text, const std::string& name) {
    std::string parseError;
    auto doc = Detail::JsonDocument::Parse(text, parseError);
    if (!doc) {
        Debug::LogError(name + ": not valid JSON");
        return nullptr;
    }
    const JsonNode& j = doc->Root();
    Reader reader;
    const Path root;
    Vector2 size;
    std::vector<Layer> layers;
    if (!j.IsObject()) {
        reader.Fail(root, "a sprite must be a JSON object");
    } else if (const JsonNode* sizeNode = j.Find("size"); !sizeNode) {
        reader.Fail(root.Member("size"), "missing");
    } else if (reader.Vec(*sizeNode, root.Member("size"), size) && !(size.x > 0.0f && size.y > 0.0f)) {
        reader.Fail(root.Member("size"), "must be positive");
    } else if (const JsonNode* list = j.Find("layers")) {
        const Path at = root.Member("layers");
        if (!list->IsArray()) reader.Fail(at, "expected a list of layers");
        std::size_t i = 0;
        // Stops at the first bad layer, or before the first one if the size or the list itself was
        // already refused.
        for (auto it = list->begin(); list->IsArray() && it != list->end() && reader.error.empty();
             ++it, ++i) {
            Layer layer;
            if (reader.LayerFrom(*it, at.Element(i), layer)) layers.push_back(std::move(layer));
        }
    }
    if (!reader.error.empty()) {
        Debug::LogError(name + ": " + reader.error);
        return nullptr;
    }
    // "Sprites/Coin.json" becomes "Sprites/Coin"; a name without the ending is kept whole.
    std::string bare = name.ends_with(".json") ? name.substr(0, name.size() - 5) : name;
    return std::make_shared<Sprite>(std::move(bare), size, std::move(layers));
}

} // namespace Engine::UI
