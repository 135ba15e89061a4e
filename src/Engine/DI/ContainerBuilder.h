#pragma once

#include "Engine/DI/Container.h"
#include "Engine/DI/Lifetime.h"
#include "Engine/DI/Registration.h"
#include "Engine/DI/RegistrationBuilder.h"

#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace Engine::DI {

// Collects registrations, then builds a Container. Registering a type twice keeps both: Resolve
// returns the last, ResolveAll returns every one.
class ContainerBuilder {
public:
    template <class T> using Factory = std::function<std::shared_ptr<T>(const IObjectResolver&)>;
    using BuildCallback = std::function<void(Container&)>;

    ContainerBuilder();
    ~ContainerBuilder();
    ContainerBuilder(const ContainerBuilder&) = delete;
    ContainerBuilder& operator=(const ContainerBuilder&) = delete;

    template <class T> RegistrationBuilder<T> Register(Lifetime lifetime, Factory<T> factory) {
        return Add<T>(Registration::Kind::Factory, lifetime, std::move(factory), false);
    }
    // Constructs T from the resolved dependencies, in the order listed: T(shared_ptr<Deps>...).
    template <class T, class... Deps> RegistrationBuilder<T> Register(Lifetime lifetime) {
        return Register<T>(lifetime, Construct<T, Deps...>);
    }

    // Created when the container is built; started by Container::StartEntryPoints when it is an
    // IStartable.
    template <class T>
    RegistrationBuilder<T> RegisterEntryPoint(Factory<T> factory, Lifetime lifetime = Lifetime::Singleton) {
        return Add<T>(Registration::Kind::Factory, lifetime, std::move(factory), true);
    }
    template <class T, class... Deps>
    RegistrationBuilder<T> RegisterEntryPoint(Lifetime lifetime = Lifetime::Singleton) {
        return RegisterEntryPoint<T>(Construct<T, Deps...>, lifetime);
    }

    // An object made elsewhere; the container shares it and never disposes it.
    template <class T> RegistrationBuilder<T> RegisterInstance(std::shared_ptr<T> instance) {
        if (!instance) {
            Refuse("RegisterInstance", typeid(T));
            return RegistrationBuilder<T>(nullptr);
        }
        auto registration = Registration::Make<T>(Registration::Kind::Instance, Lifetime::Singleton);
        registration->instance = std::move(instance);
        return RegistrationBuilder<T>(Add(std::move(registration)));
    }
    // A value, e.g. a factory function; resolved as shared_ptr<T> to a copy kept by the container.
    template <class T> RegistrationBuilder<T> RegisterInstance(T value) {
        return RegisterInstance<T>(std::make_shared<T>(std::move(value)));
    }

    // A scene component: not owned, not disposed; injected at build when it is an IInjectable.
    // Resolving it gives a non-owning pointer. A missing component (a scene field left empty) is
    // logged and not registered.
    template <class T> RegistrationBuilder<T> RegisterComponent(T* component) {
        if (!component) {
            Refuse("RegisterComponent", typeid(T));
            return RegistrationBuilder<T>(nullptr);
        }
        auto registration = Registration::Make<T>(Registration::Kind::Component, Lifetime::Singleton);
        registration->instance = std::shared_ptr<T>(std::shared_ptr<T>(), component);
        return RegistrationBuilder<T>(Add(std::move(registration)));
    }

    // Runs after the container is built and its entry points exist, in registration order.
    void RegisterBuildCallback(BuildCallback callback);

    // Builds: injects registered components, creates entry points, runs build callbacks. The
    // builder is empty afterwards.
    std::unique_ptr<Container> Build();

    std::size_t Count() const { return _registrations.size(); }

private:
    friend class Container;

    template <class T, class... Deps> static std::shared_ptr<T> Construct(const IObjectResolver& resolver) {
        // Braces resolve left to right, which fixes creation (and so disposal) order.
        std::tuple<std::shared_ptr<Deps>...> deps{resolver.Resolve<Deps>()...};
        return std::apply([](auto&&... d) { return std::make_shared<T>(std::move(d)...); }, std::move(deps));
    }

    template <class T>
    RegistrationBuilder<T> Add(Registration::Kind kind, Lifetime lifetime, Factory<T> factory,
                               bool entryPoint) {
        if (!factory) {
            Refuse(entryPoint ? "RegisterEntryPoint" : "Register", typeid(T));
            return RegistrationBuilder<T>(nullptr);
        }
        auto registration = Registration::Make<T>(kind, lifetime);
        registration->isEntryPoint = entryPoint;
        registration->factory = [factory = std::move(factory)](const IObjectResolver& resolver) {
            return std::static_pointer_cast<void>(factory(resolver));
        };
        return RegistrationBuilder<T>(Add(std::move(registration)));
    }
    Registration* Add(std::unique_ptr<Registration> registration);
    static void Refuse(std::string_view what, const std::type_info& type);
    std::unique_ptr<Container> Build(Container* parent);

    std::vector<std::unique_ptr<Registration>> _registrations;
    std::vector<BuildCallback> _buildCallbacks;
};

} // namespace Engine::DI
