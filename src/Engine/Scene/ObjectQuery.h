#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

#include <vector>

namespace Engine {

// Finds components across the loaded scenes in the engine's search order: scene by scene in load
// order, the objects kept across loads last, each tree depth first in hierarchy order. T may be a
// component type or an interface that components implement. Objects and components being destroyed
// are skipped, and so are inactive objects unless asked for.
class ObjectQuery {
public:
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene scene : SceneManager::AllScenesForSearch())
            for (SceneObject* root : scene.GetRootObjects())
                Collect(root, includeInactive, out);
        return out;
    }
    // The first of FindObjectsOfType, or nullptr. The search stops there: callers look once a frame.
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        for (Scene scene : SceneManager::AllScenesForSearch())
            for (SceneObject* root : scene.GetRootObjects())
                if (T* found = First<T>(root, includeInactive)) return found;
        return nullptr;
    }
    // FindObjectOfType for a caller that asks every frame: the answer is kept in `kept` and the scenes
    // are searched again only once it no longer qualifies (freed, destroyed, or inactive when inactive
    // ones are not asked for). Meant for types with one live instance, where that is the same answer.
    template <class T> static T* FindObjectOfType(Ref<T>& kept, bool includeInactive = false) {
        if (T* found = kept.Get(); found && Qualifies(found, includeInactive)) return found;
        T* found = FindObjectOfType<T>(includeInactive);
        kept.Reset(found);
        return found;
    }

private:
    template <class T> static bool Qualifies(T* found, bool includeInactive) {
        const Component* c = Detail::CachedCast<const Component>(found);
        const SceneObject* object = c ? c->GetSceneObject() : nullptr;
        return object && !c->IsDestroying() && !object->IsGoingAway() &&
               (includeInactive || object->ActiveInHierarchy());
    }

    template <class T> static T* First(const SceneObject* object, bool includeInactive) {
        if (!object || object->IsDestroying() || (!includeInactive && !object->ActiveSelf())) return nullptr;
        for (auto& c : object->Components())
            if (auto* t = Detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
        for (auto& child : object->Children())
            if (T* found = First<T>(child.get(), includeInactive)) return found;
        return nullptr;
    }

    template <class T>
    static void Collect(const SceneObject* object, bool includeInactive, std::vector<T*>& out) {
        if (!object || object->IsDestroying() || (!includeInactive && !object->ActiveSelf())) return;
        for (auto& c : object->Components())
            if (auto* t = Detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (auto& child : object->Children())
            Collect(child.get(), includeInactive, out);
    }
};

} // namespace Engine
