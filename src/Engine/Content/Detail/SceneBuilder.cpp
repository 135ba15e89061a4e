/*
 * Builds the root objects of a scene from its JSON text and reports the problems as one string.
 * The text is parsed or taken from the cache, the local templates are put into the build context,
 * each entry of "objects" is built, and then references are resolved. Templates come before
 * objects because an object may name one. References come last because they may point at objects
 * further down the list.
 */
#include "Engine/Content/Detail/SceneBuilder.h"

#include "Engine/Content/Detail/BuildContext.h"
#include "Engine/Content/Detail/JsonReader.h"
#include "Engine/Content/Detail/ObjectBuilder.h"
#include "Engine/Content/Detail/References.h"
#include "Engine/Scene/Detail/Lifetime.h"

#include <map>
#include <memory>

namespace Engine {

namespace {

// The stage scene is loaded again for every stage and retry: its parsed form is kept by path, and
// used again while the file's text is the same (comparing is far cheaper than reading it again).
struct ParsedScene {
    std::string text;
    std::shared_ptr<const Detail::JsonDocument> document;
};

// Returns shared ownership, so the nodes stay valid for the caller even if the entry is replaced.
// A failed parse leaves the earlier entry in place.
std::shared_ptr<const Detail::JsonDocument> ParseScene(std::string_view text, const std::string& path,
                                                       std::string& error) {
    static std::map<std::string, ParsedScene, std::less<>> parsed;
    auto it = parsed.find(path);
    if (it != parsed.end() && it->second.text == text) return it->second.document;
    auto document = Detail::ParseContent(text, error);
    if (!document) return nullptr;
    parsed[path] = ParsedScene{std::string(text), document};
    return document;
}

} // namespace

std::string SceneBuilder::BuildScene(int sceneHandle, std::string_view text, const std::string& path) {
    std::string error;
    auto document = ParseScene(text, path, error);
    if (!document) return path + ": " + error;
    const Detail::JsonNode& root = document->Root();
    if (!root.IsObject()) return path + ": not a valid scene (expected a JSON object)";
    Detail::BuildContext ctx;
    ctx.file = path;
    // The scope points at the list itself, which is still empty here; by the time references
    // resolve it holds the roots that were built.
    ctx.top = Detail::Scope{nullptr, sceneHandle, &ctx.sceneRoots};
    const Detail::JsonPath top;
    Detail::JsonReader keys(root, ctx, top, ctx.top);
    ctx.localTemplates = keys.Find("templates");
    if (ctx.localTemplates && !ctx.localTemplates->IsObject()) {
        keys.Bad("templates", "expected an object of templates by name");
        // Cleared so that template names are looked up as files instead of in a node of the wrong
        // kind.
        ctx.localTemplates = nullptr;
    }
    {
        Lifetime::SuspendAwake suspend; // the scene wakes when it is complete
        if (const Detail::JsonNode* objects = keys.Find("objects")) {
            if (!objects->IsArray()) {
                keys.Bad("objects", "expected a list");
            } else {
                const Detail::JsonPath objectsPath(keys.Path(), "objects");
                std::size_t i = 0;
                // The index advances for failed entries too: if entry 0 fails, the next is still
                // reported as entry 1.
                for (auto& object : *objects)
                    if (SceneObject* o = Detail::BuildObject(object, nullptr, sceneHandle, ctx,
                                                             Detail::JsonPath(objectsPath, {}, i++), ctx.top))
                        ctx.sceneRoots.push_back(o);
            }
        }
        // Still inside the suspension, so that components do not wake with references unset.
        Detail::ResolveRefs(ctx);
    }
    keys.WarnUnknown("key");
    std::string all;
    // Objects that were built stay in the scene even when errors are returned.
    for (auto& e : ctx.errors)
        all += (all.empty() ? "" : "\n") + e;
    return all;
}

} // namespace Engine
