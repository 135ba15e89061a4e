/*
 * Turns parsed JSON nodes into typed field values for code that asks for them by name. A visit
 * looks its name up through Find, which also marks the member as read; an absent key leaves the
 * caller's value alone, and a wrong type is recorded as an error in the shared BuildContext.
 * Nested values get a child reader that takes its context, scope and path from the parent. Once
 * the fields have been visited, ReadRecord warns about members nobody asked for, so that check has
 * to come last. References are not resolved here but queued in the context.
 */
#include "Engine/Content/Detail/JsonReader.h"

#include "Engine/Content/ContentLimits.h"
#include "Engine/Core/Debug.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine::Detail {

namespace {

// Range checks come before any conversion: a double outside the target type is undefined
// behaviour to convert, and 1e39 is valid JSON.
bool Integer(const JsonNode& j, long long& out) {
    // Tested before IsInteger, which is also true for Unsigned: Int() would read the bits of a
    // large value as a negative number. 9223372036854775808 is one past LLONG_MAX and is refused.
    if (j.IsUnsigned()) {
        if (j.Uint() > static_cast<unsigned long long>(LLONG_MAX)) return false;
        out = static_cast<long long>(j.Uint());
        return true;
    }
    if (j.IsInteger()) {
        out = j.Int();
        return true;
    }
    if (j.IsFloat()) {
        double d = j.Number();
        // 2^63 is exact as a double; LLONG_MAX is not.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
        // Whole numbers written with a fraction or exponent still count: 1e3 is read as 1000,
        // while 2.5 is refused.
        if (d != std::trunc(d)) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

// A finite number that fits the field's floating type.
template <class T> bool Number(const JsonNode& j, T& out) {
    if (!j.IsNumber()) return false;
    double d = j.Number();
    // For a float, 1e39 is finite as a double but above the maximum of about 3.4e38, so it is
    // refused before the cast. `out` is written only on success, which lets callers pass the field
    // itself.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}

// Reads up to `max` components from a list, or from an object with x, y and z. Components that are
// not given keep what `out` held, so callers fill it with the current values first. After a
// failure `out` may be half written, so it has to be a scratch array. `max` may not exceed 3, the
// number of key names.
bool Floats(const JsonNode& j, float* out, size_t max) {
    if (j.IsArray()) {
        // The upper bound also keeps the out[i++] below inside the caller's array.
        if (j.Size() < 2 || j.Size() > max) return false;
        size_t i = 0;
        for (auto& e : j)
            if (!Number(e, out[i++])) return false;
        return true;
    }
    if (j.IsObject()) {
        const char* keys[] = {"x", "y", "z"};
        for (size_t i = 0; i < max; ++i)
            if (auto* e = j.Find(keys[i])) {
                if (!Number(*e, out[i])) return false;
            }
        return true;
    }
    return false;
}

} // namespace

JsonReader::JsonReader(const JsonNode& node, BuildContext& ctx, const JsonPath& where, Scope scope)
    : _node(node), _ctx(ctx), _path(where), _scope(scope) {}

// Read marks belong to one reader and start empty, so a second reader on the same node knows
// nothing of what the first one took.
JsonReader::JsonReader(const JsonNode& node, const JsonReader& parent, std::string_view key,
                       std::size_t index)
    : _node(node), _ctx(parent._ctx), _path(parent._path, key, index), _scope(parent._scope) {}

// An empty name stands for the node itself, as in Find. Unlike Find this does not mark the member,
// so a key that is only tested here is still reported as unknown.
bool JsonReader::Has(std::string_view name) const {
    return name.empty() || _node.Find(name);
}

// Needs an ordinal of 64 or more, since a smaller one would wrap around in the subtraction;
// MarkRead sees to that. Ordinal 70 uses index 6 and grows the vector to 7 entries.
void JsonReader::MarkReadPast64(std::uint32_t ordinal) {
    if (_readMore.size() <= ordinal - 64) _readMore.resize(ordinal - 63);
    _readMore[ordinal - 64] = true;
}

bool JsonReader::WasRead(std::uint32_t ordinal) const {
    if (ordinal < 64) return (_read >> ordinal) & 1;
    // The vector grows only as far as the highest ordinal marked, so anything beyond its end was
    // not read.
    return ordinal - 64 < _readMore.size() && _readMore[ordinal - 64];
}

void JsonReader::Bad(std::string_view key, const std::string& message) {
    _ctx.Error(At(key), message);
}

// The keys are views into the document's text and must not outlive it.
std::vector<std::string_view> JsonReader::UnreadKeys() const {
    std::vector<std::string_view> keys;
    if (!_node.IsObject()) return keys;
    for (auto& member : _node)
        if (!WasRead(member.Ordinal())) keys.push_back(member.Key());
    std::sort(keys.begin(), keys.end());
    return keys;
}

void JsonReader::WarnUnknown(std::string_view kind) const {
    if (!_node.IsObject()) return;
    // A first pass without allocation: when everything was read, no key list is built or sorted.
    bool unread = false;
    for (auto& member : _node)
        unread = unread || !WasRead(member.Ordinal());
    if (!unread) return;
    for (auto& key : UnreadKeys())
        Debug::LogWarning(_ctx.file + ": " + At(key) + ": unknown " + std::string(kind) + ", ignored");
}

// Integers count as flags, so 0 is false and 2 is true, but a number written as 1.0 is an error.
void JsonReader::Visit(std::string_view name, bool& v) {
    if (auto* j = Find(name)) {
        if (j->IsBool())
            v = j->Bool();
        else if (j->IsUnsigned())
            v = j->Uint() != 0;
        else if (j->IsInteger())
            v = j->Int() != 0;
        else
            Bad(name, "expected true or false");
    }
}

void JsonReader::Visit(std::string_view name, std::int32_t& v) {
    if (auto* j = Find(name)) {
        long long x;
        // `x` is set only when Integer succeeds, so the range tests must stay behind the &&.
        // 3000000000 passes Integer but not the upper bound, and `v` keeps its value.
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

// Checks values already in the field and reports the first one outside the range. The negated test
// also catches NaN, for which both comparisons are false.
void JsonReader::CheckRange(std::string_view name, std::span<const float> values, Range range) {
    for (float x : values)
        if (!(x >= range.min && x <= range.max)) {
            // A field the content does not set keeps its value, in range or not.
            if (!Has(name)) return;
            // %g prints a float in at most 12 characters, so three of them with the fixed text and
            // the terminator fit in 60 bytes.
            char text[96];
            std::snprintf(text, sizeof text, "%g is out of range (%g to %g)", static_cast<double>(x),
                          static_cast<double>(range.min), static_cast<double>(range.max));
            return Bad(name, text);
        }
}

void JsonReader::Visit(std::string_view name, std::string& v) {
    if (auto* j = Find(name)) {
        if (j->IsString())
            v.assign(j->String());
        else
            Bad(name, "expected a text");
    }
}

void JsonReader::Visit(std::string_view name, Vector2& v) {
    if (auto* j = Find(name)) {
        // Starts from the current value, so {"x": 3} changes x and keeps y.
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
    if (j->IsString()) {
        auto c = Color::ParseHtml(j->String());
        if (c)
            v = *c;
        else
            Bad(name, "expected a colour like \"#RRGGBB\"");
    } else if (j->IsArray() && (j->Size() == 3 || j->Size() == 4)) {
        // Three channels leave alpha at 1, whatever the field held before. Channels are gathered
        // here first, so a bad one leaves `v` untouched.
        float c[4] = {1, 1, 1, 1};
        size_t i = 0;
        for (auto& e : *j)
            if (!Number(e, c[i++])) return Bad(name, "expected colour channels as numbers");
        v = {c[0], c[1], c[2], c[3]};
    } else {
        Bad(name, "expected a colour like \"#RRGGBB\"");
    }
}

void JsonReader::VisitEnum(std::string_view name, std::int32_t& v, std::span<const EnumEntry> entries) {
    auto* j = Find(name);
    if (!j) return;
    if (j->IsString()) {
        const std::string_view text = j->String();
        for (auto& e : entries)
            if (e.name == text) {
                v = e.value;
                return;
            }
        Bad(name, "\"" + std::string(text) + "\" is not one of the names of this enumeration");
        return;
    }
    // A number is taken as it stands, without looking for it among the entries.
    long long x;
    if (Integer(*j, x) && x >= INT32_MIN && x <= INT32_MAX)
        v = static_cast<std::int32_t>(x);
    else
        Bad(name, "expected an enumeration name or number");
}

// Does not call `assign`: it is moved into a PendingRef along with the path, the scope and the
// place in the JSON, and queued in the context. Null and an empty path queue nothing, so the field
// stays as it was.
void JsonReader::VisitRef(std::string_view name, RefTarget target, RefAssign assign, const std::string&) {
    auto* j = Find(name);
    if (!j || j->IsNull()) return;
    PendingRef ref{std::move(assign), {}, {}, _scope, {}};
    if (j->IsString()) {
        ref.path = j->String();
    } else if (j->IsObject()) {
        // The long form is a closed format: a key it does not know would change nothing, silently.
        JsonReader form(*j, *this, name);
        auto* path = form.Find("ref");
        if (!path || !path->IsString())
            return form.Bad("ref", "expected the path of the referenced object as a text");
        ref.path = path->String();
        if (auto* type = form.Find("component")) {
            if (target == RefTarget::Object)
                return form.Bad("component", "the field refers to an object, not to one of its components");
            if (!type->IsString()) return form.Bad("component", "expected a component type name");
            ref.componentType = type->String();
        }
        // Must follow both Find calls, as what they did not mark is what counts as unknown. With
        // {"ref": "A", "comp": "B"} the key "comp" is an error and no reference is queued.
        auto unread = form.UnreadKeys();
        for (auto& key : unread)
            form.Bad(key, "unknown key in a reference (it takes \"ref\" and \"component\")");
        if (!unread.empty()) return;
    } else {
        return Bad(name, "expected a reference: \"Path/To/Object\" or {\"ref\": ..., \"component\": ...}");
    }
    if (ref.path.empty()) return;
    // Spelled out now because the queued entry outlives this reader and the parent paths it builds
    // on.
    ref.where = At(name);
    _ctx.refs.push_back(std::move(ref));
}

void JsonReader::VisitAsset(std::string_view name, FunctionRef<bool(const std::string&)> load,
                            const std::string&) {
    auto* j = Find(name);
    if (!j || j->IsNull()) return;
    if (!j->IsString()) return Bad(name, "expected an asset path");
    std::string path(j->String());
    // An empty path means no asset, so `load` is not called.
    if (path.empty()) return;
    // The asset has said why it failed (once, naming its own path); only what uses it goes without.
    if (!load(path))
        Debug::LogWarning(_ctx.file + ": " + At(name) + ": asset \"" + path +
                          "\" could not be loaded; left empty");
}

void JsonReader::VisitArray(std::string_view name, std::size_t, FunctionRef<void(std::size_t)> resize,
                            FunctionRef<void(FieldVisitor&, std::size_t)> element) {
    auto* j = Find(name);
    if (!j) return;
    if (!j->IsArray()) return Bad(name, "expected a list");
    // Comes before the loop so that `element` finds a slot for each index it is given.
    resize(j->Size());
    std::size_t i = 0;
    for (auto& e : *j) {
        // An element that is a plain value is read by visiting an empty name, for which Find
        // returns the element itself.
        JsonReader reader(e, *this, name, i);
        element(reader, i);
        ++i;
    }
}

void JsonReader::VisitStruct(std::string_view name, FunctionRef<void(FieldVisitor&)> fields) {
    if (auto* j = Find(name)) ReadRecord(*j, *this, name, fields);
}

void ReadRecord(const JsonNode& node, BuildContext& ctx, const JsonPath& where, Scope scope,
                FunctionRef<void(FieldVisitor&)> fields) {
    if (!node.IsObject()) return ctx.Error(where, "expected an object");
    JsonReader reader(node, ctx, where, scope);
    fields(reader);
    // Only after `fields` has run; before it, every member would still be unread.
    reader.WarnUnknown("field");
}

// Does not mark `key` in the parent. Callers get `node` from parent.Find, or the parent would
// later report the key as unknown.
void ReadRecord(const JsonNode& node, JsonReader& parent, std::string_view key,
                FunctionRef<void(FieldVisitor&)> fields) {
    if (!node.IsObject()) return parent.Bad(key, "expected an object");
    JsonReader reader(node, parent, key);
    fields(reader);
    reader.WarnUnknown("field");
}

} // namespace Engine::Detail
