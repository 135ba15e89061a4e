/*
 * Maps component names to factories and C++ types back to names, so a component can be built from
 * a name and named again from an instance. Register fills both tables; Create, Has and Names read
 * the first, NameOf the second. An unknown name or type gives a null pointer or an empty view.
 */
#include "Engine/Content/ComponentRegistry.h"

#include "Engine/Scene/Component.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

namespace {
// Looked up by a string_view without making a string: a build asks once per component.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct RegistryState {
    std::unordered_map<std::string, ComponentRegistry::Factory, NameHash, std::equal_to<>> factories;
    std::unordered_map<std::type_index, std::string> names;
};
RegistryState& Registry() {
    // Constructed on the first call, so a static registration object in another .cpp can register
    // whatever order the files' statics are initialised in.
    static RegistryState state;
    return state;
}
} // namespace

void ComponentRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
    auto& r = Registry();
    r.factories[std::string(name)] = std::move(factory);
    r.names.insert_or_assign(type, std::string(name));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& r = Registry();
    auto it = r.factories.find(name);
    return it == r.factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
    return Registry().factories.count(name) > 0;
}

std::string_view ComponentRegistry::NameOf(const Component& component) {
    auto& r = Registry();
    auto it = r.names.find(typeid(component));
    return it == r.names.end() ? std::string_view() : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, _] : Registry().factories)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Engine
