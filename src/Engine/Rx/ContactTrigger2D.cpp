/*
 * Gives a scene object one component that republishes its contact callbacks, and completes all
 * four streams when that component is destroyed.
 */
#include "Engine/Rx/ContactTrigger2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(Engine::Rx::ContactTrigger2D);

namespace Engine::Rx {

ContactTrigger2D* ContactTrigger2D::GetOrAdd(SceneObject* object) {
    if (!object) return nullptr;
    // Reuse keeps later listeners on the same subjects as earlier ones.
    if (auto* existing = object->GetComponent<ContactTrigger2D>()) return existing;
    return object->AddComponent<ContactTrigger2D>();
}

void ContactTrigger2D::OnDestroy() {
    _collisionEnter.OnCompleted();
    _collisionExit.OnCompleted();
    _triggerEnter.OnCompleted();
    _triggerExit.OnCompleted();
}

} // namespace Engine::Rx
