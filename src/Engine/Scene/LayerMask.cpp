#include "Engine/Scene/LayerMask.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <nlohmann/json.hpp>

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
        state.loaded = true;
        state.layers = {};
        state.layers[0] = "Default";
        state.tags = {"Untagged", "MainCamera"};
        auto text = Resources::LoadText("ProjectSettings.json");
        if (text) {
            auto j = nlohmann::json::parse(*text, nullptr, false);
            if (j.is_object()) {
                if (auto it = j.find("layers"); it != j.end() && it->is_array())
                    for (size_t i = 0; i < it->size() && i < 32; ++i)
                        if ((*it)[i].is_string()) state.layers[i] = (*it)[i].get<std::string>();
                if (auto it = j.find("tags"); it != j.end() && it->is_array())
                    for (auto& t : *it)
                        if (t.is_string()) state.tags.push_back(t.get<std::string>());
            } else {
                Debug::ForceError("ProjectSettings.json: not a JSON object; using the default layers");
            }
        }
    }
    return state;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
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
