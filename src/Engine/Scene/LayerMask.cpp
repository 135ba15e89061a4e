/*
 * Translates between layer names, indices and bit masks, and checks tag names, using a table read
 * from ProjectSettings.json on first use. Every lookup goes through L(), which loads the table
 * when its flag is clear; Reload clears that flag.
 */
#include "Engine/Scene/LayerMask.h"

#include "Engine/Content/Detail/JsonDocument.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <array>
#include <vector>

namespace Engine {

namespace {
struct LayerState {
    bool loaded = false;
    std::array<std::string, 32> layers;
    std::vector<std::string> tags;
};
LayerState& L() {
    static LayerState state;
    if (!state.loaded) {
        // Set before reading, so a missing or malformed file leaves the defaults in place and is
        // not retried until Reload.
        state.loaded = true;
        state.layers = {};
        state.layers[0] = "Default";
        state.tags = {"Untagged", "MainCamera"};
        auto text = Resources::LoadText("ProjectSettings.json");
        if (text) {
            std::string parseError;
            auto doc = Detail::JsonDocument::Parse(std::move(*text), parseError);
            if (doc && doc->Root().IsObject()) {
                const Detail::JsonNode& j = doc->Root();
                if (auto* list = j.Find("layers"); list && list->IsArray()) {
                    // Position is the layer index, and a non-string still uses one up: ["A", 5,
                    // "B"] names layers 0 and 2. Entries past 32 are ignored.
                    std::size_t i = 0;
                    for (auto it = list->begin(); it != list->end() && i < 32; ++it, ++i)
                        if (it->IsString()) state.layers[i] = it->String();
                }
                if (auto* list = j.Find("tags"); list && list->IsArray())
                    for (const Detail::JsonNode& t : *list)
                        if (t.IsString()) state.tags.emplace_back(t.String());
            } else {
                Debug::ForceError("ProjectSettings.json: not a JSON object; using the default layers");
            }
        }
    }
    return state;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& l = L();
    for (int i = 0; i < 32; ++i)
        if (l.layers[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? L().layers[layer] : std::string();
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        // Layers 0 and 3 give 1 | 8 = 9. Unknown names add no bit, as shifting by -1 is undefined.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

bool LayerMask::IsTag(std::string_view tag) {
    for (auto& t : L().tags)
        if (t == tag) return true;
    return false;
}

void LayerMask::Reload() {
    L().loaded = false;
}

} // namespace Engine
