#pragma once

#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"

#include <vector>

namespace LoomLib::Extensions {

class SceneObjectExtensions {
public:
    // Destroys every direct child of self (at the end of the frame, as every destroy).
    static void RemoveAllChildren(Engine::SceneObject* self);
    // Parent first, then each child in order, recursively.
    static void SetLayerRecursively(Engine::SceneObject* self, int layer);

    // The T components on the active descendants of self, in hierarchy order, without those on self.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenWithoutSelf(const Engine::SceneObject* self) {
        std::vector<T*> out;
        if (!self || !self->ActiveInHierarchy()) return out;
        for (auto& child : self->Children()) {
            auto found = child->GetComponentsInChildren<T>();
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }

    // Every component on an active object of the loaded scenes that implements T, in search order.
    template <class T> static std::vector<T*> FindObjectsOfInterface() {
        return Engine::ObjectQuery::FindObjectsOfType<T>();
    }
};

} // namespace LoomLib::Extensions
