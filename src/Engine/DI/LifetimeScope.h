#pragma once

#include "Engine/DI/Container.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>

namespace Engine::DI {

// The composition root of a scene: builds its container when created, injects the scene's
// injectable components, starts the entry points once before the first frame, and disposes
// everything the container owns when destroyed.
class LifetimeScope : public Behaviour {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Container* GetContainer() const { return _container.get(); }

protected:
    virtual void Configure(ContainerBuilder& builder) = 0;

private:
    std::unique_ptr<Container> _container;
};

} // namespace Engine::DI
