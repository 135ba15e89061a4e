#include "Engine/Content/Detail/JsonReader.h"

#include "Engine/Core/Debug.h"

#include <climits>

namespace Engine::Detail {

using nlohmann::json;

namespace {

bool Integer(const json& j, long long& out) {
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (d == static_cast<double>(static_cast<long long>(d))) {
            out = static_cast<long long>(d);
            return true;
        }
    }
    return false;
}

template <class T> bool Number(const json& j, T& out) {
    if (!j.is_number()) return false;
    out = j.get<T>();
    return true;
}

bool Floats(const json& j, float* out, size_t max) {
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > max) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        const char* keys[] = {"x", "y", "z"};
        for (size_t i = 0; i < max; ++i)
            if (auto it = j.find(keys[i]); it != j.end()) {
                if (!it->is_number()) return false;
                out[i] = it->get<float>();
            }
        return true;
    }
    return false;
}

} // namespace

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
    if (auto* j = Find(name); j && !Number(*j, v)) Bad(name, "expected a number");
}

void JsonReader::Visit(std::string_view name, double& v) {
    if (auto* j = Find(name); j && !Number(*j, v)) Bad(name, "expected a number");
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
            if (!(*j)[i].is_number()) return Bad(name, "expected colour channels as numbers");
            c[i] = (*j)[i].get<float>();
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
