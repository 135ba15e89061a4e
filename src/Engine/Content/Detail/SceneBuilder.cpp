#include "Engine/Content/Detail/SceneBuilder.h"

#include "Engine/Content/Detail/BuildContext.h"
#include "Engine/Content/Detail/JsonReader.h"
#include "Engine/Content/Detail/ObjectBuilder.h"
#include "Engine/Content/Detail/References.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"

namespace Engine {

using nlohmann::json;

void SceneBuilder::FreeNow(SceneObject* object) {
    if (!object) return;
    std::unique_ptr<SceneObject> owned = object->Detach();
    owned.reset();
}

void SceneBuilder::CallOnDestroy(SceneObject* object) {
    for (size_t i = 0; i < object->Components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object->Components()[i].get());
        if (!b) continue;
        RoutineRunner::StopAll(b);
        if (b->_awoken) b->OnDestroy();
    }
    for (size_t i = 0; i < object->Children().size(); ++i)
        CallOnDestroy(object->Children()[i].get());
}

void SceneBuilder::Activate(SceneObject* object) {
    if (object && object->ActiveInHierarchy()) object->ActivateTree(false);
}

std::string SceneBuilder::BuildScene(int sceneHandle, std::string_view text, const std::string& path) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return path + ": not a valid scene (expected a JSON object)";
    Detail::BuildContext ctx;
    ctx.file = path;
    ctx.top = Detail::Scope{nullptr, sceneHandle, &ctx.sceneRoots};
    Detail::JsonReader keys(root, ctx, "", ctx.top);
    ctx.localTemplates = keys.Find("templates");
    if (ctx.localTemplates && !ctx.localTemplates->is_object())
        keys.Bad("templates", "expected an object of templates by name");
    {
        Detail::AwakeSuspended suspended;
        if (const json* objects = keys.Find("objects")) {
            if (!objects->is_array()) {
                keys.Bad("objects", "expected a list");
            } else {
                for (size_t i = 0; i < objects->size(); ++i)
                    if (SceneObject* o =
                            Detail::BuildObject((*objects)[i], nullptr, sceneHandle, ctx,
                                                keys.At("objects") + "/" + std::to_string(i), ctx.top))
                        ctx.sceneRoots.push_back(o);
            }
        }
        Detail::ResolveRefs(ctx);
    }
    keys.WarnUnknown("key");
    std::string all;
    for (auto& e : ctx.errors)
        all += (all.empty() ? "" : "\n") + e;
    return all;
}

void SceneBuilder::ActivateScene(int sceneHandle) {
    for (SceneObject* root : Scene(sceneHandle).GetRootObjects())
        if (root->ActiveSelf() && !root->IsDestroying()) root->ActivateTree(false);
}

void SceneBuilder::TearDown(SceneObject* object) {
    if (!object) return;
    object->_destroying = true;
    if (object->ActiveInHierarchy()) object->DeactivateTree();
    CallOnDestroy(object);
}

} // namespace Engine
