/*
 * Implements the object tree: creation, activation, components, path lookup and moves between
 * parents and scenes. An object is owned by one list, either its parent's children or its scene's
 * roots, and moving it means Detach from one list and insertion into another. The active and
 * going-away states are cached per object and pushed down the tree whenever a flag or parent
 * changes, so reading them needs no walk upwards. Lifetime is called only after those caches are
 * up to date.
 */
#include "Engine/Scene/SceneObject.h"

#include "Engine/Scene/Detail/Lifetime.h"
#include "Engine/Scene/Detail/SceneManagerData.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>

namespace Engine {

SceneObject* SceneObject::Create(std::string name, Scene scene) {
    auto& data = SceneManagerData::Get();
    SceneManagerData::SceneEntry* entry = data.Find(scene.Handle());
    // A missing or unloading scene gives way to the one being loaded, then to the active one; the
    // default scene is used only when no entry is found at all.
    if (!entry || entry->unloading) entry = data.Find(data.loadingHandle);
    if (!entry || entry->unloading) entry = data.Find(data.activeHandle);
    if (!entry) entry = &data.EnsureDefaultScene();
    auto object = std::unique_ptr<SceneObject>(new SceneObject());
    object->_name = std::move(name);
    object->_sceneHandle = entry->handle;
    SceneObject* raw = object.get();
    // Placed in the scene before the Transform is added, because AddComponent may awaken it at
    // once. Being first in the list also makes the Transform the last component destroyed.
    entry->roots.push_back(std::move(object));
    raw->_transform = raw->AddComponent<Transform>();
    return raw;
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    if (!parent || !parent->GetSceneObject()) return Create(std::move(name));
    SceneObject* object = Create(std::move(name), parent->GetSceneObject()->GetScene());
    object->Reparent(parent->GetSceneObject(), parent->GetSceneObject()->_sceneHandle);
    return object;
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition (the Transform last).
    _children.clear();
    // Popped one by one because vector::clear does not promise an order of destruction.
    while (!_components.empty())
        _components.pop_back();
}

Scene SceneObject::GetScene() const {
    return Scene(_sceneHandle);
}

void SceneObject::RefreshActiveInHierarchy() {
    const bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    // An unchanged result ends the walk, as children depend only on this value and their own flag.
    // Switching on a parent turns an active child from true && false into true && true, while a
    // child switched off itself stays false and shields its subtree.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (auto& child : _children)
        child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Read before the flag changes. Under an inactive parent it is false both before and after, so
    // no Lifetime call follows.
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    OnActiveChanged(wasActive);
}

void SceneObject::OnActiveChanged(bool wasActive) {
    bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) Lifetime::Deactivate(this);
    if (!wasActive && nowActive) Lifetime::Activate(this);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->AttachTo(this);
    _components.push_back(std::move(component));
    // Attached and listed by now, so the component can find its object and siblings while it
    // awakens. On an inactive object this step is left out.
    if (ActiveInHierarchy() && !IsDestroying()) Lifetime::Awaken(raw);
    return raw;
}

std::unique_ptr<Component> SceneObject::ReleaseComponent(Component* component) {
    auto it =
        std::find_if(_components.begin(), _components.end(), [&](auto& p) { return p.get() == component; });
    if (it == _components.end()) return nullptr;
    // Moved out first, so that erase destroys an empty slot and not the component.
    std::unique_ptr<Component> owned = std::move(*it);
    _components.erase(it);
    return owned;
}

// Takes one part at a time: "Arm/../Leg" goes to Arm, back up, then to Leg. Empty parts and "."
// are skipped, so an empty path gives this object; ".." above a root gives nullptr. Among children
// of the same name the first not being destroyed wins.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->_parent;
            continue;
        }
        const SceneObject* next = nullptr;
        for (auto& child : current->_children)
            if (child->_name == part && !child->IsDestroying()) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

void SceneObject::OnDestroyRequested() {
    _destroying = true;
    RefreshGoingAway();
}

void SceneObject::RefreshGoingAway() {
    // Can also turn false again: a child taken out from under a destroyed parent is no longer
    // going away unless it was destroyed itself.
    const bool now = _destroying || (_parent && _parent->_goingAway);
    if (now == _goingAway) return;
    _goingAway = now;
    for (auto& child : _children)
        child->RefreshGoingAway();
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (_parent) {
        list = &_parent->_children;
    } else if (auto* entry = SceneManagerData::Get().Find(_sceneHandle)) {
        list = &entry->roots;
    }
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list->erase(it);
    // Cleared before the refreshes, which read the parent; the object then counts as a root. Its
    // scene handle stays until Reparent sets a new one.
    _parent = nullptr;
    RefreshActiveInHierarchy();
    RefreshGoingAway();
    return self;
}

void SceneObject::Reparent(SceneObject* newParent, int sceneHandle, int index) {
    std::unique_ptr<SceneObject> self = Detach();
    if (!self) return;
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (newParent) {
        list = &newParent->_children;
        // A parent decides the scene, whatever handle was passed in.
        sceneHandle = newParent->_sceneHandle;
    } else {
        auto* entry = SceneManagerData::Get().Find(sceneHandle);
        if (!entry) entry = &SceneManagerData::Get().EnsureDefaultScene();
        sceneHandle = entry->handle;
        list = &entry->roots;
    }
    _parent = newParent;
    RefreshActiveInHierarchy();
    RefreshGoingAway();
    SetSceneRecursive(sceneHandle);
    // The index counts positions after the object has been taken out: moving A to 1 in A, B, C
    // inserts into B, C and gives B, A, C. A negative index or one at or past the end appends.
    if (index < 0 || index >= static_cast<int>(list->size()))
        list->push_back(std::move(self));
    else
        list->insert(list->begin() + index, std::move(self));
}

// Each object stores its own handle, so the whole subtree has to be updated for GetScene to stay
// right.
void SceneObject::SetSceneRecursive(int sceneHandle) {
    _sceneHandle = sceneHandle;
    for (auto& child : _children)
        child->SetSceneRecursive(sceneHandle);
}

} // namespace Engine
