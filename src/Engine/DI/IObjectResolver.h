#pragma once

#include "Engine/DI/IInjectable.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace Engine::DI {

// What factories and injected objects see of a container.
//
// A type nobody registered is a mistake in the composition: Resolve logs an error naming the type
// (and what was being built) and returns null. Scene components come back as non-owning pointers;
// they live as long as their scene object, not as long as the pointer.
class IObjectResolver {
public:
    virtual ~IObjectResolver() = default;

    // The last registration of T wins.
    template <class T> std::shared_ptr<T> Resolve() const {
        return std::static_pointer_cast<T>(ResolveService(typeid(T), true));
    }
    // As Resolve, but a missing registration is not an error.
    template <class T> bool TryResolve(std::shared_ptr<T>& result) const {
        result = std::static_pointer_cast<T>(ResolveService(typeid(T), false));
        return result != nullptr;
    }
    // Every registration of T, in registration order (a parent scope's first).
    template <class T> std::vector<std::shared_ptr<T>> ResolveAll() const {
        std::vector<std::shared_ptr<T>> result;
        for (auto& object : ResolveAllServices(typeid(T)))
            result.push_back(std::static_pointer_cast<T>(object));
        return result;
    }

    void Inject(IInjectable& target) const { target.Inject(*this); }

protected:
    // The returned pointer points at the service type `type`.
    virtual std::shared_ptr<void> ResolveService(const std::type_info& type, bool required) const = 0;
    virtual std::vector<std::shared_ptr<void>> ResolveAllServices(const std::type_info& type) const = 0;
};

} // namespace Engine::DI
