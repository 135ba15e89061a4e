#include "Engine/Scene/SceneObject.h"

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Detail/SceneManagerData.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>

namespace Engine {

SceneObject* SceneObject::Create(std::string name, Scene scene) {
    auto& data = SceneManager::State();
    SceneManager::Data::SceneEntry* entry = data.Find(scene.Handle());
    if (!entry || entry->unloading) entry = data.Find(data.loadingHandle);
    if (!entry || entry->unloading) entry = data.Find(data.activeHandle);
    if (!entry) entry = &data.EnsureDefaultScene();
    auto object = std::unique_ptr<SceneObject>(new SceneObject());
    object->_name = std::move(name);
    object->_sceneHandle = entry->handle;
    SceneObject* raw = object.get();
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
    while (!_components.empty())
        _components.pop_back();
}

Scene SceneObject::GetScene() const {
    return Scene(_sceneHandle);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) DeactivateTree();
    if (!wasActive && nowActive) ActivateTree(false);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->_sceneObject = this;
    _components.push_back(std::move(component));
    if (!Runtime::IsAwakeSuspended() && ActiveInHierarchy() && !IsDestroying()) Runtime::Awaken(raw);
    return raw;
}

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
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (_parent) {
        list = &_parent->_children;
    } else if (auto* entry = SceneManager::State().Find(_sceneHandle)) {
        list = &entry->roots;
    }
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list->erase(it);
    _parent = nullptr;
    return self;
}

void SceneObject::Reparent(SceneObject* newParent, int sceneHandle, int index) {
    std::unique_ptr<SceneObject> self = Detach();
    if (!self) return;
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (newParent) {
        list = &newParent->_children;
        sceneHandle = newParent->_sceneHandle;
    } else {
        auto* entry = SceneManager::State().Find(sceneHandle);
        if (!entry) entry = &SceneManager::State().EnsureDefaultScene();
        sceneHandle = entry->handle;
        list = &entry->roots;
    }
    _parent = newParent;
    SetSceneRecursive(sceneHandle);
    if (index < 0 || index >= static_cast<int>(list->size()))
        list->push_back(std::move(self));
    else
        list->insert(list->begin() + index, std::move(self));
}

void SceneObject::SetSceneRecursive(int sceneHandle) {
    _sceneHandle = sceneHandle;
    for (auto& child : _children)
        child->SetSceneRecursive(sceneHandle);
}

void SceneObject::ActivateTree(bool) {
    if (Runtime::IsAwakeSuspended()) return;
    // Callbacks may add components or children, or deactivate us: index loops, checks each step.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (!ActiveInHierarchy()) return;
        Component* c = _components[i].get();
        if (!c->IsDestroying()) Runtime::Awaken(c);
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        if (!ActiveInHierarchy()) return;
        SceneObject* child = _children[i].get();
        if (child->_activeSelf) child->ActivateTree(false);
    }
}

void SceneObject::DeactivateTree() {
    for (size_t i = 0; i < _components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(_components[i].get());
        if (!b) continue;
        RoutineRunner::StopAll(b);
        if (b->_enabledCalled) {
            b->_enabledCalled = false;
            b->OnDisable();
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        SceneObject* child = _children[i].get();
        if (child->_activeSelf) child->DeactivateTree();
    }
}

} // namespace Engine
