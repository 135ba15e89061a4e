#include "Engine/Content/Detail/ObjectBuilder.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/ContentLimits.h"
#include "Engine/Content/Detail/JsonReader.h"
#include "Engine/Content/Detail/TemplateInstance.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine::Detail {

using nlohmann::json;

namespace {

void BuildComponents(SceneObject* object, JsonReader& keys, BuildContext& ctx, Scope scope) {
    const json* list = keys.Find("components");
    if (!list) return;
    if (!list->is_array()) return keys.Bad("components", "expected a list");
    for (size_t i = 0; i < list->size(); ++i) {
        const json& cj = (*list)[i];
        std::string at = keys.At("components") + "/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error(at, "expected {\"type\": \"ComponentName\", ...}");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        if (type == "Transform") {
            ctx.Error(at, "Transform is built in; use \"transform\" on the object");
            continue;
        }
        auto component = ComponentRegistry::Create(type);
        if (!component) {
            ctx.Error(at + "/type", "unknown component type \"" + type + "\"");
            continue;
        }
        ReadComponent(object->AddComponent(std::move(component)), cj, ctx, at, scope);
    }
}

} // namespace

void ApplyCommon(SceneObject* object, JsonReader& keys, BuildContext& ctx, Scope scope) {
    if (auto* v = keys.Find("name")) {
        if (v->is_string())
            object->SetName(v->get<std::string>());
        else
            keys.Bad("name", "expected a text");
    }
    if (auto* v = keys.Find("tag")) {
        if (v->is_string())
            object->SetTag(v->get<std::string>());
        else
            keys.Bad("tag", "expected a text");
    }
    if (auto* v = keys.Find("layer")) {
        if (v->is_number_integer() && v->get<int>() >= 0 && v->get<int>() < 32) {
            object->SetLayer(v->get<int>());
        } else if (v->is_string()) {
            int layer = LayerMask::NameToLayer(v->get<std::string>());
            if (layer < 0)
                keys.Bad("layer", "unknown layer \"" + v->get<std::string>() + "\"");
            else
                object->SetLayer(layer);
        } else {
            keys.Bad("layer", "expected a layer name or index 0-31");
        }
    }
    if (auto* v = keys.Find("active")) {
        if (v->is_boolean())
            object->SetActive(v->get<bool>()); // no callbacks while building
        else
            keys.Bad("active", "expected true or false");
    }
    if (auto* v = keys.Find("transform"))
        ReadRecord(*v, ctx, keys.At("transform"), scope,
                   [object](FieldVisitor& fields) { object->GetTransform()->Fields(fields); });
}

void BuildChildren(SceneObject* object, JsonReader& keys, int sceneHandle, BuildContext& ctx, Scope scope) {
    const json* list = keys.Find("children");
    if (!list) return;
    if (!list->is_array()) return keys.Bad("children", "expected a list");
    for (size_t i = 0; i < list->size(); ++i)
        BuildObject((*list)[i], object->GetTransform(), sceneHandle, ctx,
                    keys.At("children") + "/" + std::to_string(i), scope);
}

void ReadComponent(Component* component, const json& j, BuildContext& ctx, const std::string& where,
                   Scope scope) {
    JsonReader reader(j, ctx, where, scope);
    reader.Find("type"); // chosen by the builder
    if (auto* enabled = reader.Find("enabled")) {
        if (!enabled->is_boolean())
            reader.Bad("enabled", "expected true or false");
        else if (auto* b = dynamic_cast<Behaviour*>(component))
            b->SetEnabled(enabled->get<bool>());
    }
    component->Fields(reader);
    reader.WarnUnknown("field");
}

SceneObject* BuildObject(const json& j, Transform* parent, int sceneHandle, BuildContext& ctx,
                         const std::string& where, Scope scope) {
    if (!j.is_object()) {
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
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(ctx.objectDepth);
    JsonReader keys(j, ctx, where, scope);
    if (keys.Has("template")) return BuildFromTemplate(keys, parent, sceneHandle, ctx, scope);
    ++ctx.objects;

    std::string name = "SceneObject";
    if (auto* v = keys.Find("name"); v && v->is_string()) name = v->get<std::string>();
    SceneObject* object =
        parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, Scene(sceneHandle));
    if (!scope.root && !scope.sceneRoots) scope.root = object; // this object roots its own template
    ApplyCommon(object, keys, ctx, scope);
    BuildComponents(object, keys, ctx, scope);
    BuildChildren(object, keys, sceneHandle, ctx, scope);
    keys.WarnUnknown("key");
    return object;
}

} // namespace Engine::Detail
