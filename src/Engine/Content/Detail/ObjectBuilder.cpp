/*
 * Builds scene objects from JSON: BuildObject checks the limits, creates one object, then applies
 * its common settings, components and children, and each child comes back through BuildObject. One
 * JsonReader goes through all steps of an object and collects the read marks, so the closing
 * warning names only keys that no step took. Most wrong values are recorded in the BuildContext
 * and building goes on, so one run can report many mistakes. The context also carries the depth
 * and object counts across the recursion.
 */
#include "Engine/Content/Detail/ObjectBuilder.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/ContentLimits.h"
#include "Engine/Content/Detail/JsonReader.h"
#include "Engine/Content/Detail/TemplateInstance.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>

namespace Engine::Detail {

namespace {

void BuildComponents(SceneObject* object, JsonReader& keys, BuildContext& ctx, Scope scope) {
    const JsonNode* list = keys.Find("components");
    if (!list) return;
    if (!list->IsArray()) return keys.Bad("components", "expected a list");
    // Kept in a local because the element paths below refer to it as their parent.
    const JsonPath base(keys.Path(), "components");
    std::size_t i = 0;
    for (auto& cj : *list) {
        // The index advances before any `continue`, so a skipped entry does not shift the
        // positions reported for later ones.
        const JsonPath at(base, {}, i++);
        // Find gives nullptr on anything but an object, so an entry such as 5 ends in the same
        // error as one without a type.
        const JsonNode* typeNode = cj.Find("type");
        if (!typeNode || !typeNode->IsString()) {
            ctx.Error(at, "expected {\"type\": \"ComponentName\", ...}");
            continue;
        }
        const std::string_view type = typeNode->String();
        if (type == "Transform") {
            ctx.Error(at, "Transform is built in; use \"transform\" on the object");
            continue;
        }
        auto component = ComponentRegistry::Create(type);
        if (!component) {
            ctx.Error(JsonPath(at, "type"), "unknown component type \"" + std::string(type) + "\"");
            continue;
        }
        ReadComponent(object->AddComponent(std::move(component)), cj, ctx, at, scope);
    }
}

} // namespace

// Absent keys leave the object's current settings alone, and a wrong one is reported without
// stopping the rest.
void ApplyCommon(SceneObject* object, JsonReader& keys, BuildContext& ctx, Scope scope) {
    if (auto* v = keys.Find("name")) {
        if (v->IsString())
            object->SetName(std::string(v->String()));
        else
            keys.Bad("name", "expected a text");
    }
    if (auto* v = keys.Find("tag")) {
        if (v->IsString())
            object->SetTag(std::string(v->String()));
        else
            keys.Bad("tag", "expected a text");
    }
    if (auto* v = keys.Find("layer")) {
        // An Unsigned is capped at 32, the first index refused, before the cast: 4294967296
        // becomes 32. Anything that is not an integer becomes -1, which sends a text on to the
        // name lookup and 3.0 to the error.
        const long long index = v->IsUnsigned()
                                    ? static_cast<long long>(std::min<std::uint64_t>(v->Uint(), 32))
                                : v->IsInteger() ? v->Int()
                                                 : -1;
        if (index >= 0 && index < 32) {
            object->SetLayer(static_cast<int>(index));
        } else if (v->IsString()) {
            int layer = LayerMask::NameToLayer(std::string(v->String()));
            if (layer < 0)
                keys.Bad("layer", "unknown layer \"" + std::string(v->String()) + "\"");
            else
                object->SetLayer(layer);
        } else {
            keys.Bad("layer", "expected a layer name or index 0-31");
        }
    }
    if (auto* v = keys.Find("active")) {
        if (v->IsBool())
            object->SetActive(v->Bool()); // no callbacks while building
        else
            keys.Bad("active", "expected true or false");
    }
    if (auto* v = keys.Find("transform"))
        ReadRecord(*v, keys, "transform",
                   [object](FieldVisitor& fields) { object->GetTransform()->Fields(fields); });
}

void BuildChildren(SceneObject* object, JsonReader& keys, int sceneHandle, BuildContext& ctx, Scope scope) {
    const JsonNode* list = keys.Find("children");
    if (!list) return;
    if (!list->IsArray()) return keys.Bad("children", "expected a list");
    const JsonPath base(keys.Path(), "children");
    std::size_t i = 0;
    // A refused child has already been reported, so the result is ignored and its siblings are
    // still built.
    for (auto& child : *list)
        BuildObject(child, object->GetTransform(), sceneHandle, ctx, JsonPath(base, {}, i++), scope);
}

void ReadComponent(Component* component, const JsonNode& j, BuildContext& ctx, const JsonPath& where,
                   Scope scope) {
    JsonReader reader(j, ctx, where, scope);
    reader.Find("type"); // chosen by the builder
    if (auto* enabled = reader.Find("enabled")) {
        if (!enabled->IsBool())
            reader.Bad("enabled", "expected true or false");
        else if (auto* b = dynamic_cast<Behaviour*>(component))
            b->SetEnabled(enabled->Bool());
    }
    // Calls back into the reader once per field. The warning has to wait for it, or the
    // component's own fields would be listed as unknown.
    component->Fields(reader);
    reader.WarnUnknown("field");
}

// Returns nullptr when the object is refused. The limits are tested before anything is created, so
// a refusal leaves no half-built object behind.
SceneObject* BuildObject(const JsonNode& j, Transform* parent, int sceneHandle, BuildContext& ctx,
                         const JsonPath& where, Scope scope) {
    if (!j.IsObject()) {
        ctx.Error(where, "expected an object");
        return nullptr;
    }
    if (ctx.objectDepth >= ContentLimits::kMaxObjectDepth) {
        ctx.Error(where, "objects nest deeper than " + std::to_string(ContentLimits::kMaxObjectDepth) +
                             " levels (children and templates together)");
        return nullptr;
    }
    if (ctx.objects >= ContentLimits::kMaxObjects) {
        // Said once: every object after this one is refused alike.
        if (!ctx.overBudget)
            ctx.Error(where, "more than " + std::to_string(ContentLimits::kMaxObjects) +
                                 " objects in one build (templates including each other?)");
        ctx.overBudget = true;
        return nullptr;
    }
    // Restores the depth on every return, the template one included, so siblings start level: at
    // depth 3 this object raises it to 4, each child to 5, and it is 3 again afterwards. ++d
    // yields the counter itself, so `depth` refers to the one in the context.
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(ctx.objectDepth);
    JsonReader keys(j, ctx, where, scope);
    // Compared by address: on any other object "templates" stays unread and is warned about.
    if (&j == ctx.fileRoot) keys.Find("templates"); // the file's own templates, read with the file
    if (keys.Has("template")) return BuildFromTemplate(keys, parent, sceneHandle, ctx, scope);
    ++ctx.objects;

    std::string name = "SceneObject";
    // Wrong types pass silently here because ApplyCommon reads the name again and reports them.
    if (auto* v = keys.Find("name"); v && v->IsString()) name = v->String();
    SceneObject* object =
        parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, Scene(sceneHandle));
    // `scope` is a copy, so the new root reaches this object's components and children but not the
    // caller or its siblings.
    if (!scope.root && !scope.sceneRoots) scope.root = object; // this object roots its own template
    ApplyCommon(object, keys, ctx, scope);
    BuildComponents(object, keys, ctx, scope);
    BuildChildren(object, keys, sceneHandle, ctx, scope);
    keys.WarnUnknown("key");
    return object;
}

} // namespace Engine::Detail
