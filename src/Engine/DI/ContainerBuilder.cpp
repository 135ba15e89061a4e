/*
 * Collects registrations and turns them into a container, running the build steps in a fixed
 * order. A child scope takes the same path with its parent passed in; starting the entry points is
 * left to the caller.
 */
#include "Engine/DI/ContainerBuilder.h"

#include "Engine/Core/Debug.h"
#include "Engine/DI/TypeName.h"

namespace Engine::DI {

ContainerBuilder::ContainerBuilder() = default;
ContainerBuilder::~ContainerBuilder() = default;

void ContainerBuilder::RegisterBuildCallback(BuildCallback callback) {
    if (callback) _buildCallbacks.push_back(std::move(callback));
}

Registration* ContainerBuilder::Add(std::unique_ptr<Registration> registration) {
    _registrations.push_back(std::move(registration));
    // The pointer survives later additions, because growing the vector moves only the owning
    // pointers.
    return _registrations.back().get();
}

void ContainerBuilder::Refuse(std::string_view what, const std::type_info& type) {
    Debug::LogError("DI: " + std::string(what) + "<" + TypeName::Of(type) +
                    "> was given nothing to register; it is left out");
}

std::unique_ptr<Container> ContainerBuilder::Build() {
    return Build(nullptr);
}

std::unique_ptr<Container> ContainerBuilder::Build(Container* parent) {
    std::unique_ptr<Container> container(new Container(std::move(_registrations), parent));
    _registrations.clear();
    // Taken out first, so a callback that registers another one does not alter the list being
    // walked.
    auto callbacks = std::move(_buildCallbacks);
    _buildCallbacks.clear();

    // Components are filled in before entry points exist, so an entry point's factory can resolve
    // components that are already injected.
    container->InjectComponents();
    container->CreateEntryPoints();
    for (auto& callback : callbacks)
        callback(*container);
    return container;
}

// A scope is built like any container; defined here so that a container need not know its builder.
std::unique_ptr<Container> Container::CreateScope(const std::function<void(ContainerBuilder&)>& configure) {
    if (_disposed) {
        Debug::LogError("DI: a scope was asked of a disposed container");
        return nullptr;
    }
    ContainerBuilder builder;
    if (configure) configure(builder);
    return builder.Build(this);
}

} // namespace Engine::DI
