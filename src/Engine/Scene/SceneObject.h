#pragma once

#include "Engine/Core/Object.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Transform;

// A named node of a scene: tag, layer, active flag, a Transform and components. Children are owned
// by their parent, root objects by their scene.
class SceneObject final : public Object {
public:
    // A new active object at the root of the given scene (the active scene when invalid).
    static SceneObject* Create(std::string name, Scene scene = {});
    // A new object under a parent (world pose = parent's).
    static SceneObject* Create(std::string name, Transform* parent);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Destroyed this frame, itself or with an ancestor (kept up to date like the active flag).
    bool IsGoingAway() const { return _goingAway; }

    bool ActiveSelf() const { return _activeSelf; }
    // Kept up to date as objects are (de)activated and moved, so asking costs nothing.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform* GetTransform() const { return _transform; }
    Scene GetScene() const;
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = Detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = Detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Depth first, parent before children, in child order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Looks up a descendant by slash path relative to this object; nullptr when absent.
    SceneObject* FindChild(std::string_view path) const;

    // Engine internals: hierarchy moves (Transform, SceneManager) and freeing (the lifetime unit).
    // Moves ownership under a new parent (nullptr: the root list of the scene with `sceneHandle`).
    void Reparent(SceneObject* newParent, int sceneHandle, int index = -1);
    // Runs Awake/OnEnable or OnDisable for what a change of the hierarchy activated or deactivated.
    void OnActiveChanged(bool wasActive);
    // Takes this object out of its parent or scene; the caller owns it.
    std::unique_ptr<SceneObject> Detach();
    // Takes a component off this object; the caller owns it (nullptr when it is not here).
    std::unique_ptr<Component> ReleaseComponent(Component* component);

private:
    SceneObject() = default;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = Detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (auto& child : _children)
            child->CollectInChildren(out, includeInactive);
    }

    void OnDestroyRequested() override;
    void SetSceneRecursive(int sceneHandle);
    void RefreshActiveInHierarchy();
    void RefreshGoingAway();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true; // this object and every parent active
    bool _goingAway = false;        // this object or a parent destroying
    int _sceneHandle = 0;
    SceneObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

template <class T> T* Component::GetComponent() const {
    return _sceneObject ? _sceneObject->GetComponent<T>() : nullptr;
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _sceneObject ? _sceneObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

} // namespace Engine
