#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

// Component types by name, so content can create them. Register from a .cpp with
// INKGUARD_REGISTER_COMPONENT(Namespace::Type); the name is the unqualified type name.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(std::string_view name, std::type_index type, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of a component's dynamic type, or empty.
    static std::string_view NameOf(const Component& component);
    static std::vector<std::string> Names();
};

namespace Detail {
constexpr std::string_view UnqualifiedName(std::string_view qualified) {
    auto pos = qualified.rfind("::");
    return pos == std::string_view::npos ? qualified : qualified.substr(pos + 2);
}
template <class T> struct ComponentRegistration {
    explicit ComponentRegistration(std::string_view qualified) {
        ComponentRegistry::Register(UnqualifiedName(qualified), typeid(T),
                                    [] { return std::make_unique<T>(); });
    }
};
} // namespace Detail

} // namespace Engine

#define INKGUARD_CONCAT_INNER(a, b) a##b
#define INKGUARD_CONCAT(a, b) INKGUARD_CONCAT_INNER(a, b)
#define INKGUARD_REGISTER_COMPONENT(Type)                                                                    \
    static const ::Engine::Detail::ComponentRegistration<Type> INKGUARD_CONCAT(g_componentRegistration_,     \
                                                                               __LINE__) {                   \
#Type                                                                                                \
    }
