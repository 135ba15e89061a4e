#include "Engine/Content/Detail/JsonReader.h"

#include "Engine/Content/ContentLimits.h"
#include "Engine/Core/Debug.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine::Detail {

using nlohmann::json;

namespace {

// Range checks come before any conversion: a double outside the target type is undefined
// behaviour to convert, and 1e39 is valid JSON.
bool Integer(const json& j, long long& out) {
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // 2^63 is exact as a double; LLONG_MAX is not.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
        if (d != std::trunc(d)) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

// A finite number that fits the field's floating type.
template <class T> bool Number(const json& j, T& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}

bool Floats(const json& j, float* out, size_t max) {
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > max) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!Number(j[i], out[i])) return false;
        }
        return true;
    }
    if (j.is_object()) {
        const char* keys[] = {"x", "y", "z"};
        for (size_t i = 0; i < max; ++i)
            if (auto it = j.find(keys[i]); it != j.end()) {
                if (!Number(*it, out[i])) return false;
            }
        return true;
    }
    return false;
}

// Follows the nesting while the text is read, to stop at nesting past the limit.
class DepthCheck {
public:
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool key(std::string& k) {
        _frames.back().key = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool TooDeep() const { return _tooDeep; }
    // The path of the value that went too deep; long paths keep their start and end.
    std::string Path() const {
        std::vector<std::string> parts;
        for (auto& f : _frames)
            parts.push_back(f.array ? std::to_string(f.index - 1) : f.key);
        std::string path;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts.size() > 12 && i == 6) {
                path += "/...";
                i = parts.size() - 6;
            }
            path += "/" + parts[i];
        }
        return path;
    }

private:
    struct Frame {
        bool array;
        std::size_t index = 0;
        std::string key;
    };
    bool Value() {
        if (!_frames.empty() && _frames.back().array) ++_frames.back().index;
        return true;
    }
    bool Open(bool array) {
        Value();
        if (_frames.size() >= static_cast<std::size_t>(ContentLimits::kMaxJsonDepth)) {
            _tooDeep = true;
            return false;
        }
        _frames.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        return true;
    }

    std::vector<Frame> _frames;
    bool _tooDeep = false;
};

// Builds the tree and checks the nesting in the same single reading of the text.
class CheckedDom {
public:
    explicit CheckedDom(json& out) : _dom(out, false) {}

    bool null() { return _depth.null() && _dom.null(); }
    bool boolean(bool v) { return _depth.boolean(v) && _dom.boolean(v); }
    bool number_integer(json::number_integer_t v) {
        return _depth.number_integer(v) && _dom.number_integer(v);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return _depth.number_unsigned(v) && _dom.number_unsigned(v);
    }
    bool number_float(json::number_float_t v, const std::string& s) {
        return _depth.number_float(v, s) && _dom.number_float(v, s);
    }
    bool string(std::string& v) { return _depth.string(v) && _dom.string(v); }
    bool binary(json::binary_t& v) { return _depth.binary(v) && _dom.binary(v); }
    bool start_object(std::size_t n) { return _depth.start_object(n) && _dom.start_object(n); }
    bool start_array(std::size_t n) { return _depth.start_array(n) && _dom.start_array(n); }
    bool key(std::string& k) { return _depth.key(k) && _dom.key(k); }
    bool end_object() { return _depth.end_object() && _dom.end_object(); }
    bool end_array() { return _depth.end_array() && _dom.end_array(); }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
        _dom.parse_error(at, token, e);
        return false;
    }

    const DepthCheck& Depth() const { return _depth; }

private:
    DepthCheck _depth;
    nlohmann::detail::json_sax_dom_parser<json> _dom;
};

} // namespace

bool ParseContent(std::string_view text, json& out, std::string& error) {
    json tree;
    CheckedDom reader(tree);
    if (!json::sax_parse(text, &reader)) {
        if (reader.Depth().TooDeep())
            error = reader.Depth().Path() + ": nested deeper than " +
                    std::to_string(ContentLimits::kMaxJsonDepth) + " levels";
        else
            error = "not valid JSON";
        return false;
    }
    out = std::move(tree);
    return true;
}

JsonReader::JsonReader(const json& node, BuildContext& ctx, std::string where, Scope scope)
    : _node(node), _ctx(ctx), _where(std::move(where)), _scope(scope) {}

bool JsonReader::Has(std::string_view name) const {
    return name.empty() || (_node.is_object() && _node.contains(std::string(name)));
}

const json* JsonReader::Find(std::string_view key) {
    if (key.empty()) return &_node;
    if (!_node.is_object()) return nullptr;
    auto it = _node.find(std::string(key));
    if (it == _node.end()) return nullptr;
    _read.emplace(key);
    return &*it;
}

void JsonReader::Bad(std::string_view key, const std::string& message) {
    _ctx.Error(At(key), message);
}

std::vector<std::string> JsonReader::UnreadKeys() const {
    std::vector<std::string> keys;
    if (!_node.is_object()) return keys;
    for (auto& [key, _] : _node.items())
        if (!_read.contains(key)) keys.push_back(key);
    return keys;
}

void JsonReader::WarnUnknown(std::string_view kind) const {
    for (auto& key : UnreadKeys())
        Debug::LogWarning(_ctx.file + ": " + At(key) + ": unknown " + std::string(kind) + ", ignored");
}

void JsonReader::Visit(std::string_view name, bool& v) {
    if (auto* j = Find(name)) {
        if (j->is_boolean())
            v = j->get<bool>();
        else if (j->is_number_integer())
            v = j->get<long long>() != 0;
        else
            Bad(name, "expected true or false");
    }
}

void JsonReader::Visit(std::string_view name, std::int32_t& v) {
    if (auto* j = Find(name)) {
        long long x;
        if (Integer(*j, x) && x >= INT32_MIN && x <= INT32_MAX)
            v = static_cast<std::int32_t>(x);
        else
            Bad(name, "expected a 32-bit integer");
    }
}

void JsonReader::Visit(std::string_view name, std::int64_t& v) {
    if (auto* j = Find(name)) {
        long long x;
        if (Integer(*j, x))
            v = x;
        else
            Bad(name, "expected an integer");
    }
}

void JsonReader::Visit(std::string_view name, float& v) {
    if (auto* j = Find(name); j && !Number(*j, v)) Bad(name, "expected a finite number within float range");
}

void JsonReader::Visit(std::string_view name, double& v) {
    if (auto* j = Find(name); j && !Number(*j, v)) Bad(name, "expected a finite number");
}

void JsonReader::CheckRange(std::string_view name, std::span<const float> values, Range range) {
    if (!Has(name)) return;
    for (float x : values)
        if (!(x >= range.min && x <= range.max)) {
            char text[96];
            std::snprintf(text, sizeof text, "%g is out of range (%g to %g)", static_cast<double>(x),
                          static_cast<double>(range.min), static_cast<double>(range.max));
            return Bad(name, text);
        }
}

void JsonReader::Visit(std::string_view name, std::string& v) {
    if (auto* j = Find(name)) {
        if (j->is_string())
            v = j->get<std::string>();
        else
            Bad(name, "expected a text");
    }
}

void JsonReader::Visit(std::string_view name, Vector2& v) {
    if (auto* j = Find(name)) {
        float c[3] = {v.x, v.y, 0};
        if (Floats(*j, c, 2))
            v = {c[0], c[1]};
        else
            Bad(name, "expected [x, y]");
    }
}

void JsonReader::Visit(std::string_view name, Vector3& v) {
    if (auto* j = Find(name)) {
        float c[3] = {v.x, v.y, v.z};
        if (Floats(*j, c, 3))
            v = {c[0], c[1], c[2]};
        else
            Bad(name, "expected [x, y] or [x, y, z]");
    }
}

void JsonReader::Visit(std::string_view name, Color& v) {
    auto* j = Find(name);
    if (!j) return;
    if (j->is_string()) {
        auto c = Color::ParseHtml(j->get<std::string>());
        if (c)
            v = *c;
        else
            Bad(name, "expected a colour like \"#RRGGBB\"");
    } else if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j->size(); ++i) {
            if (!Number((*j)[i], c[i])) return Bad(name, "expected colour channels as numbers");
        }
        v = {c[0], c[1], c[2], c[3]};
    } else {
        Bad(name, "expected a colour like \"#RRGGBB\"");
    }
}

void JsonReader::VisitEnum(std::string_view name, std::int32_t& v, std::span<const EnumEntry> entries) {
    auto* j = Find(name);
    if (!j) return;
    if (j->is_string()) {
        auto text = j->get<std::string>();
        for (auto& e : entries)
            if (e.name == text) {
                v = e.value;
                return;
            }
        Bad(name, "\"" + text + "\" is not one of the names of this enumeration");
        return;
    }
    long long x;
    if (Integer(*j, x) && x >= INT32_MIN && x <= INT32_MAX)
        v = static_cast<std::int32_t>(x);
    else
        Bad(name, "expected an enumeration name or number");
}

void JsonReader::VisitRef(std::string_view name, RefTarget target, RefAssign assign, const std::string&) {
    auto* j = Find(name);
    if (!j || j->is_null()) return;
    PendingRef ref{std::move(assign), {}, {}, _scope, At(name)};
    if (j->is_string()) {
        ref.path = j->get<std::string>();
    } else if (j->is_object()) {
        // The long form is a closed format: a key it does not know would change nothing, silently.
        JsonReader form(*j, _ctx, At(name), _scope);
        auto* path = form.Find("ref");
        if (!path || !path->is_string())
            return form.Bad("ref", "expected the path of the referenced object as a text");
        ref.path = path->get<std::string>();
        if (auto* type = form.Find("component")) {
            if (target == RefTarget::Object)
                return form.Bad("component", "the field refers to an object, not to one of its components");
            if (!type->is_string()) return form.Bad("component", "expected a component type name");
            ref.componentType = type->get<std::string>();
        }
        auto unread = form.UnreadKeys();
        for (auto& key : unread)
            form.Bad(key, "unknown key in a reference (it takes \"ref\" and \"component\")");
        if (!unread.empty()) return;
    } else {
        return Bad(name, "expected a reference: \"Path/To/Object\" or {\"ref\": ..., \"component\": ...}");
    }
    if (ref.path.empty()) return;
    _ctx.refs.push_back(std::move(ref));
}

void JsonReader::VisitAsset(std::string_view name, const std::function<bool(const std::string&)>& load,
                            const std::string&) {
    auto* j = Find(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) return Bad(name, "expected an asset path");
    auto path = j->get<std::string>();
    if (path.empty()) return;
    // The asset has said why it failed (once, naming its own path); only what uses it goes without.
    if (!load(path))
        Debug::LogWarning(_ctx.file + ": " + At(name) + ": asset \"" + path +
                          "\" could not be loaded; left empty");
}

void JsonReader::VisitArray(std::string_view name, std::size_t,
                            const std::function<void(std::size_t)>& resize,
                            const std::function<void(FieldVisitor&, std::size_t)>& element) {
    auto* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Bad(name, "expected a list");
    resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        JsonReader reader((*j)[i], _ctx, At(name) + "/" + std::to_string(i), _scope);
        element(reader, i);
    }
}

void JsonReader::VisitStruct(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
    if (auto* j = Find(name)) ReadRecord(*j, _ctx, At(name), _scope, fields);
}

void ReadRecord(const json& node, BuildContext& ctx, const std::string& where, Scope scope,
                const std::function<void(FieldVisitor&)>& fields) {
    if (!node.is_object()) return ctx.Error(where, "expected an object");
    JsonReader reader(node, ctx, where, scope);
    fields(reader);
    reader.WarnUnknown("field");
}

} // namespace Engine::Detail
