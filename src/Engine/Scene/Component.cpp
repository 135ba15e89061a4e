#include "Engine/Scene/Component.h"

#include "Engine/Scene/SceneObject.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return _sceneObject ? _sceneObject->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    static const std::string empty;
    return _sceneObject ? _sceneObject->Name() : empty;
}

bool Component::CompareTag(std::string_view tag) const {
    return _sceneObject && _sceneObject->CompareTag(tag);
}

// Look-ups skip it from now on, not only once the frame ends.
void Component::OnDestroyRequested() {
    _destroying = true;
}

bool Component::IsBeingDestroyed() const {
    return IsDestroying() || (_sceneObject && _sceneObject->IsGoingAway());
}

} // namespace Engine
