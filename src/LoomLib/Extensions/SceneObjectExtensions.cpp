/*
 * Destroys an object's children or sets a layer on its whole subtree; a null object is ignored.
 */
#include "LoomLib/Extensions/SceneObjectExtensions.h"

namespace LoomLib::Extensions {

void SceneObjectExtensions::RemoveAllChildren(Engine::SceneObject* self) {
    if (!self) return;
    // Destruction waits until the end of the frame, so the list stays intact during the loop.
    for (auto& child : self->Children())
        Engine::Object::Destroy(child.get());
}

void SceneObjectExtensions::SetLayerRecursively(Engine::SceneObject* self, int layer) {
    if (!self) return;
    self->SetLayer(layer);
    for (auto& child : self->Children())
        SetLayerRecursively(child.get(), layer);
}

} // namespace LoomLib::Extensions
