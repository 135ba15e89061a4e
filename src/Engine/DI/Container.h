#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/DI/IObjectResolver.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine::DI {

class ContainerBuilder;
class IStartable;
class Registration;

// A built set of registrations that creates and owns objects (made with ContainerBuilder).
//
// Ownership: the container disposes what its factories created (singletons, scoped objects and
// transients alike) when it is disposed, in reverse creation order, so an object goes before the
// objects it was built from. Instances and scene components handed to it are never disposed by it.
// Transients that are disposable stay alive until the container is disposed, as they are tracked.
//
// Main thread only. Child scopes must not outlive the container they came from; disposing a
// container disposes its live child scopes first.
class Container final : public IObjectResolver, public IDisposable {
public:
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Calls Start on every entry point that implements IStartable, in registration order. Only the
    // first call does anything.
    void StartEntryPoints();
    void Dispose() override;
    bool IsDisposed() const { return _disposed; }

    // A child container: it sees this container's registrations (its own win), shares this
    // container's singletons and gets its own scoped objects.
    std::unique_ptr<Container> CreateScope(const std::function<void(ContainerBuilder&)>& configure = {});
    Container* Parent() const { return _parent; }

    // True when `target` was registered here as a scene component, and so was injected at build.
    bool IsRegisteredComponent(const IInjectable& target) const;

protected:
    std::shared_ptr<void> ResolveService(const std::type_info& type, bool required) const override;
    std::vector<std::shared_ptr<void>> ResolveAllServices(const std::type_info& type) const override;

private:
    friend class ContainerBuilder;
    struct Hit {
        const Container* owner;
        const Registration* registration;
        std::size_t service;
    };
    struct Owned {
        std::shared_ptr<void> object;
        IDisposable* disposable;
    };
    struct EntryPoint {
        std::shared_ptr<void> object;
        IStartable* startable;
    };

    Container(std::vector<std::unique_ptr<Registration>> registrations, Container* parent);
    void InjectComponents();
    void CreateEntryPoints();

    bool Find(const std::type_info& type, Hit& hit) const;
    void FindAll(const std::type_info& type, std::vector<Hit>& hits) const;
    std::shared_ptr<void> Get(const Hit& hit) const;
    std::shared_ptr<void> Object(const Container& owner, const Registration& registration) const;
    std::shared_ptr<void> Cached(const Registration& registration) const;
    std::shared_ptr<void> Create(const Registration& registration) const;
    std::string Chain() const;

    std::vector<std::unique_ptr<Registration>> _registrations;
    std::unordered_map<std::type_index, std::vector<std::pair<const Registration*, std::size_t>>> _index;
    Container* _parent;
    std::vector<Container*> _children;
    // Resolution fills caches behind the const resolver interface, like any lazy cache.
    mutable std::unordered_map<const Registration*, std::shared_ptr<void>> _cache;
    mutable std::vector<Owned> _owned;
    mutable std::vector<const Registration*> _resolving;
    std::vector<EntryPoint> _entryPoints;
    bool _started = false;
    bool _disposed = false;
};

} // namespace Engine::DI
