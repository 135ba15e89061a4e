#include "Engine/DI/LifetimeScope.h"

#include "Engine/DI/IInjectable.h"
#include "Engine/Scene/SceneObject.h"

namespace Engine::DI {

void LifetimeScope::Awake() {
    ContainerBuilder builder;
    Configure(builder);
    _container = builder.Build();
    // Registered components were injected by Build; the rest of the scene's injectables now.
    for (SceneObject* root : GetSceneObject()->GetScene().GetRootObjects())
        for (IInjectable* target : root->GetComponentsInChildren<IInjectable>(true))
            if (!_container->IsRegisteredComponent(*target)) _container->Inject(*target);
}

void LifetimeScope::Start() {
    if (_container) _container->StartEntryPoints();
}

void LifetimeScope::OnDestroy() {
    if (_container) _container->Dispose();
}

} // namespace Engine::DI
