#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// Layer and tag names of the project, from content/ProjectSettings.json ("layers": 32 names by
// index, "tags": names).
class LayerMask {
public:
    // -1 when the name is not a layer.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static bool IsTag(std::string_view tag);
    // Re-reads the settings (after the content directory changes).
    static void Reload();
};

} // namespace Engine
