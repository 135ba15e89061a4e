#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/DI/IInjectable.h"
#include "Engine/DI/IStartable.h"
#include "Engine/DI/Lifetime.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine::DI {

class IObjectResolver;

// One registration with its concrete type erased. Objects are held as shared_ptr<void> that point
// at the concrete type; each service entry turns that into a pointer to the service type, which is
// the only cast that is valid for multiple or virtual inheritance.
class Registration {
public:
    enum class Kind { Factory, Instance, Component };
    using Factory = std::function<std::shared_ptr<void>(const IObjectResolver&)>;
    using Cast = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);
    struct Service {
        const std::type_info* type;
        Cast cast;
    };

    template <class T> static std::unique_ptr<Registration> Make(Kind kind, Lifetime lifetime) {
        auto r = std::make_unique<Registration>();
        r->kind = kind;
        r->lifetime = lifetime;
        r->type = &typeid(T);
        r->self = {&typeid(T), &CastTo<T, T>};
        r->asDisposable = &CrossCast<IDisposable, T>;
        r->asStartable = &CrossCast<IStartable, T>;
        r->asInjectable = &CrossCast<IInjectable, T>;
        return r;
    }

    template <class T, class I> void AddService() {
        static_assert(std::is_convertible_v<T*, I*>, "a registration can only be resolved as a public base");
        bool known = std::any_of(services.begin(), services.end(),
                                 [](const Service& s) { return *s.type == typeid(I); });
        if (!known) services.push_back({&typeid(I), &CastTo<T, I>});
    }

    // Called when the container takes the registration: without As it answers its own type.
    void Seal() {
        if (services.empty()) services.push_back(self);
    }

    Kind kind = Kind::Factory;
    Lifetime lifetime = Lifetime::Transient;
    const std::type_info* type = nullptr;
    Factory factory;                // Kind::Factory
    std::shared_ptr<void> instance; // Kind::Instance and Kind::Component (non-owning for components)
    bool isEntryPoint = false;
    Service self{};
    std::vector<Service> services;
    IDisposable* (*asDisposable)(void*) = nullptr;
    IStartable* (*asStartable)(void*) = nullptr;
    IInjectable* (*asInjectable)(void*) = nullptr;

private:
    template <class T, class I> static std::shared_ptr<void> CastTo(const std::shared_ptr<void>& object) {
        return std::shared_ptr<I>(std::static_pointer_cast<T>(object));
    }
    // The object's dynamic type decides, so a factory of T that returns a derived class still
    // counts as disposable or startable.
    template <class To, class T> static To* CrossCast(void* object) {
        auto* typed = static_cast<T*>(object);
        if constexpr (std::is_convertible_v<T*, To*>)
            return typed;
        else if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<To*>(typed);
        else
            return nullptr;
    }
};

} // namespace Engine::DI
