/*
 * Turns the reference paths collected during a build into pointers, and object pointers back into
 * paths. ResolveRefs looks each path up through FindInScope and hands the object to the field's
 * assign, which for component fields comes back to FindComponentForRef. It has to run after the
 * tree is built, since a path may name an object made later than the field.
 */
#include "Engine/Content/Detail/References.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/Detail/BuildContext.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"

namespace Engine::Detail {

// The first component in list order that passes both tests wins: the registered name, skipped when
// empty, and the C++ type checked by `matches`.
Component* FindComponentForRef(SceneObject* object, std::string_view componentType,
                               bool (*matches)(Component*)) {
    if (!object) return nullptr;
    for (auto& c : object->Components()) {
        if (c->IsDestroying()) continue;
        if (!componentType.empty() && ComponentRegistry::NameOf(*c) != componentType) continue;
        if (matches(c.get())) return c.get();
    }
    return nullptr;
}

// Walks up the parents, putting each name in front: C under B under A gives "/A/B/C".
std::string RefPathOf(const SceneObject* object) {
    if (!object) return {};
    std::string path = object->Name();
    for (const SceneObject* p = object->Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return "/" + path;
}

SceneObject* ObjectOf(Component* component) {
    return component ? component->GetSceneObject() : nullptr;
}

namespace {

// With a scope root, the path starts below it and leaves out its name. Otherwise the first segment
// picks a scene root: "A/B/C" finds root A, then its child "B/C". Among roots of equal name the
// first wins.
SceneObject* FindInScope(const Scope& scope, std::string_view path) {
    if (scope.root) {
        if (path == "." || path.empty()) return scope.root;
        return scope.root->FindChild(path);
    }
    if (!scope.sceneRoots) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* root : *scope.sceneRoots)
        if (root->Name() == first)
            return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    return nullptr;
}

} // namespace

void ResolveRefs(BuildContext& ctx) {
    for (auto& ref : ctx.refs) {
        std::string_view path = ref.path;
        Scope scope = ref.scope;
        // A leading slash leaves the field's own scope for the top of the whole build.
        if (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
            scope = ctx.top;
        }
        SceneObject* target = FindInScope(scope, path);
        if (!target) {
            ctx.Error(ref.where, "no object at \"" + ref.path + "\"");
            continue;
        }
        if (!ref.assign(target, ref.componentType))
            ctx.Error(ref.where,
                      "\"" + ref.path + "\" has no " +
                          (ref.componentType.empty() ? std::string("component of the field's type")
                                                     : ref.componentType + " component of the field's type"));
    }
    ctx.refs.clear();
}

} // namespace Engine::Detail
