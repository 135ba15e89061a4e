#pragma once

// Internal: reads serialised fields from content JSON. Only .cpp files include this (it pulls in
// the JSON library).

#include "Engine/Content/Detail/BuildContext.h"
#include "Engine/Content/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Detail {

// Reads fields from one JSON object (or value, for array elements). It remembers which keys were
// asked for, so whatever the reader did not take can be reported without a hand-kept key list.
class JsonReader final : public FieldVisitor {
public:
    JsonReader(const nlohmann::json& node, BuildContext& ctx, std::string where, Scope scope);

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
    void VisitAsset(std::string_view name, const std::function<bool(const std::string&)>& load,
                    const std::string&) override;
    void VisitArray(std::string_view name, std::size_t, const std::function<void(std::size_t)>& resize,
                    const std::function<void(FieldVisitor&, std::size_t)>& element) override;
    void VisitStruct(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;
    void CheckRange(std::string_view name, std::span<const float> values, Range range) override;

    // The value under `key`, counted as read; nullptr when absent or when the node is no object.
    const nlohmann::json* Find(std::string_view key);
    // The JSON path of `key` below this node.
    std::string At(std::string_view key) const { return Join(_where, key); }
    // An error at `key` below this node.
    void Bad(std::string_view key, const std::string& message);
    // Keys of the node nothing asked for, in the node's order.
    std::vector<std::string> UnreadKeys() const;
    // Unread keys are likely typos: say so (`kind` is "field" or "key"), but go on.
    void WarnUnknown(std::string_view kind) const;

private:
    const nlohmann::json& _node;
    BuildContext& _ctx;
    std::string _where;
    Scope _scope;
    std::set<std::string, std::less<>> _read;
};

// Parses content JSON. On failure `error` says why: not valid JSON, or nested deeper than
// ContentLimits::kMaxJsonDepth at the JSON path it names (the JSON library copies, compares and
// prints recursively, so a deeper tree would overflow the stack later).
bool ParseContent(std::string_view text, nlohmann::json& out, std::string& error);

// Reads an object of fields at `where`; anything but an object is an error. Unknown keys warn.
void ReadRecord(const nlohmann::json& node, BuildContext& ctx, const std::string& where, Scope scope,
                const std::function<void(FieldVisitor&)>& fields);

} // namespace Engine::Detail
