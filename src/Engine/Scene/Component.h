#pragma once

#include "Engine/Core/CachedCast.h"
#include "Engine/Core/Object.h"

#include <string>
#include <string_view>

namespace Engine {

class FieldVisitor;
class SceneObject;
class Transform;

// Something attached to a scene object. Serialised fields are listed once in Fields().
class Component : public Object {
public:
    ~Component() override;

    SceneObject* GetSceneObject() const { return _sceneObject; }
    Transform* GetTransform() const;
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;
    // Destroyed this frame, directly or with an ancestor object.
    bool IsBeingDestroyed() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // The serialised fields of the component, visited by the loader (and by tools).
    virtual void Fields(FieldVisitor& visitor) {}

    // Engine internals: set by the scene object that takes the component and by the lifetime unit
    // (Scene/Detail/Lifetime.h) when it has awoken.
    void AttachTo(SceneObject* owner) { _sceneObject = owner; }
    bool IsAwoken() const { return _awoken; }
    void MarkAwoken() { _awoken = true; }

protected:
    void OnDestroyRequested() override;

private:
    SceneObject* _sceneObject = nullptr;
    bool _awoken = false;
};

namespace Detail {
// The component as a T (a component class or an interface), or nullptr: dynamic_cast, remembered.
template <class T> T* ComponentCast(Component* component) {
    return CachedCast<T, Component>(component);
}
template <class T> const T* ComponentCast(const Component* component) {
    return CachedCast<const T, const Component>(component);
}
} // namespace Detail

} // namespace Engine
