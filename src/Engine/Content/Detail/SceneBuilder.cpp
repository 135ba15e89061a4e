#include "Engine/Content/Detail/SceneBuilder.h"

#include "Engine/Content/Detail/BuildContext.h"
#include "Engine/Content/Detail/JsonReader.h"
#include "Engine/Content/Detail/ObjectBuilder.h"
#include "Engine/Content/Detail/References.h"
#include "Engine/Scene/Detail/Lifetime.h"

namespace Engine {

using nlohmann::json;

std::string SceneBuilder::BuildScene(int sceneHandle, std::string_view text, const std::string& path) {
    json root;
    std::string error;
    if (!Detail::ParseContent(text, root, error)) return path + ": " + error;
    if (!root.is_object()) return path + ": not a valid scene (expected a JSON object)";
    Detail::BuildContext ctx;
    ctx.file = path;
    ctx.top = Detail::Scope{nullptr, sceneHandle, &ctx.sceneRoots};
    Detail::JsonReader keys(root, ctx, "", ctx.top);
    ctx.localTemplates = keys.Find("templates");
    if (ctx.localTemplates && !ctx.localTemplates->is_object())
        keys.Bad("templates", "expected an object of templates by name");
    {
        Lifetime::SuspendAwake suspend; // the scene wakes when it is complete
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

} // namespace Engine
