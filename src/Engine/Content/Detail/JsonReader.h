#pragma once

// Internal: reads serialised fields from parsed content.

#include "Engine/Content/Detail/BuildContext.h"
#include "Engine/Content/Detail/JsonDocument.h"
#include "Engine/Content/FieldVisitor.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Detail {

// Reads fields from one JSON object (or value, for array elements). It remembers which keys were
// asked for, so whatever the reader did not take can be reported without a hand-kept key list.
// Its JSON path is only spelled out when an error or a warning needs it.
class JsonReader final : public FieldVisitor {
public:
    // A reader at `where` (whose parents must outlive it).
    JsonReader(const JsonNode& node, BuildContext& ctx, const JsonPath& where, Scope scope);
    // A reader of the value under `key` (or element `index` of it) of the parent's node.
    JsonReader(const JsonNode& node, const JsonReader& parent, std::string_view key,
               std::size_t index = kNoIndex);

    bool IsReading() const override { return true; }
    bool Has(std::string_view name) const override;

    void Visit(std::string_view name, bool& v) override;
    void Visit(std::string_view name, std::int32_t& v) override;
    void Visit(std::string_view name, std::int64_t& v) override;
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, double& v) override;
    void Visit(std::string_view name, std::string& v) override;
    void Visit(std::string_view name, Vector2& v) override;
    void Visit(std::string_view name, Vector3& v) override;
    void Visit(std::string_view name, Color& v) override;
    void VisitEnum(std::string_view name, std::int32_t& v, std::span<const EnumEntry> entries) override;
    void VisitRef(std::string_view name, RefTarget target, RefAssign assign, const std::string&) override;
    void VisitAsset(std::string_view name, FunctionRef<bool(const std::string&)> load,
                    const std::string&) override;
    void VisitArray(std::string_view name, std::size_t, FunctionRef<void(std::size_t)> resize,
                    FunctionRef<void(FieldVisitor&, std::size_t)> element) override;
    void VisitStruct(std::string_view name, FunctionRef<void(FieldVisitor&)> fields) override;
    void CheckRange(std::string_view name, std::span<const float> values, Range range) override;

    // The value under `key`, counted as read; nullptr when absent or when the node is no object.
    // Inline: a component's fields are mostly absent from its content, and each asks.
    const JsonNode* Find(std::string_view key) {
        if (key.empty()) return &_node;
        const JsonNode* found = _node.Find(key);
        if (found) MarkRead(found->Ordinal());
        return found;
    }
    const JsonNode& Node() const { return _node; }
    // The JSON path of this node, and of `key` below it.
    const JsonPath& Path() const { return _path; }
    std::string Where() const { return _path.Str(); }
    std::string At(std::string_view key) const { return JsonPath(_path, key).Str(); }
    // An error at `key` below this node.
    void Bad(std::string_view key, const std::string& message);
    // Keys of the node nothing asked for, ordered by key.
    std::vector<std::string_view> UnreadKeys() const;
    // Unread keys are likely typos: say so (`kind` is "field" or "key"), but go on.
    void WarnUnknown(std::string_view kind) const;

    static constexpr std::size_t kNoIndex = JsonPath::kNoIndex;

private:
    bool WasRead(std::uint32_t ordinal) const;
    void MarkRead(std::uint32_t ordinal) {
        if (ordinal < 64)
            _read |= std::uint64_t{1} << ordinal;
        else
            MarkReadPast64(ordinal);
    }
    void MarkReadPast64(std::uint32_t ordinal);

    const JsonNode& _node;
    BuildContext& _ctx;
    JsonPath _path;
    Scope _scope;
    std::uint64_t _read = 0;     // members read, by ordinal
    std::vector<bool> _readMore; // members past the 64th
};

// Reads content JSON. On failure `error` says why: not valid JSON, or nested deeper than
// ContentLimits::kMaxJsonDepth at the JSON path it names.
inline std::shared_ptr<const JsonDocument> ParseContent(std::string_view text, std::string& error) {
    return JsonDocument::Parse(text, error);
}

// Reads an object of fields at `where`; anything but an object is an error. Unknown keys warn.
void ReadRecord(const JsonNode& node, BuildContext& ctx, const JsonPath& where, Scope scope,
                FunctionRef<void(FieldVisitor&)> fields);
// The same for the value under `key` of `parent`'s node.
void ReadRecord(const JsonNode& node, JsonReader& parent, std::string_view key,
                FunctionRef<void(FieldVisitor&)> fields);

} // namespace Engine::Detail
