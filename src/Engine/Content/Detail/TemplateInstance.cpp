/*
 * Makes objects from templates, either nested in other content (BuildFromTemplate) or on request
 * at run time (Instantiate). A nested build works inside the caller's context: it builds the
 * template's tree, then lays the values written beside the template's name over it, and leaves
 * references pending. Instantiate owns its context, so it also resolves the references, and then
 * either activates the finished copy or frees it and logs the errors.
 */
#include "Engine/Content/Detail/TemplateInstance.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/Detail/JsonReader.h"
#include "Engine/Content/Detail/ObjectBuilder.h"
#include "Engine/Content/Detail/References.h"
#include "Engine/Content/Detail/TemplateData.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/Detail/Lifetime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

namespace Detail {

namespace {

// Depths 0 to 31 may open another template and 32 is refused, which ends the recursion of a
// template that includes itself.
constexpr int kMaxTemplateDepth = 32;

// Errors and local template names point into the nested template's own file while it is built.
class NestedTemplate {
public:
    // A null `file` means a template local to the current file: only the depth changes, as the
    // file name and local templates still apply. The old values are saved in the initialiser list,
    // before the body overwrites them.
    NestedTemplate(BuildContext& ctx, const Template* file)
        : _ctx(ctx), _file(ctx.file), _localTemplates(ctx.localTemplates), _fileRoot(ctx.fileRoot) {
        if (file) {
            ctx.file = file->Path();
            ctx.localTemplates = file->GetData().templates;
            ctx.fileRoot = file->GetData().root;
        }
        ++ctx.depth;
    }
    // Restoring in the destructor lets the caller's own keys, read afterwards, report errors
    // against the caller's file again.
    ~NestedTemplate() {
        --_ctx.depth;
        _ctx.file = std::move(_file);
        _ctx.localTemplates = _localTemplates;
        _ctx.fileRoot = _fileRoot;
    }
    NestedTemplate(const NestedTemplate&) = delete;
    NestedTemplate& operator=(const NestedTemplate&) = delete;

private:
    BuildContext& _ctx;
    std::string _file;
    const JsonNode* _localTemplates;
    const JsonNode* _fileRoot;
};

// Local names win over files. `keepAlive` is set only for a file, whose Template owns the returned
// node, so the caller must hold it for as long as it uses the node.
const JsonNode* FindTemplateJson(std::string_view name, BuildContext& ctx,
                                 std::shared_ptr<Template>& keepAlive) {
    if (ctx.localTemplates)
        if (const JsonNode* local = ctx.localTemplates->Find(name)) return local;
    keepAlive = Resources::LoadTemplate(name);
    return keepAlive ? keepAlive->GetData().root : nullptr;
}

// "fields": { "Type": {...}, "Child/Path:Type": {...} } overrides fields of a nested template.
void ApplyOverrides(SceneObject* root, JsonReader& keys, BuildContext& ctx, Scope scope) {
    const JsonNode* overrides = keys.Find("fields");
    if (!overrides) return;
    const JsonPath where(keys.Path(), "fields");
    if (!overrides->IsObject()) return ctx.Error(where, "expected an object of overrides");
    for (const JsonNode* member : overrides->SortedMembers()) {
        const std::string_view key = member->Key();
        const JsonNode& value = *member;
        std::string_view path, type = key;
        // Splits at the last colon: "Arm/Hand:Light" gives the child path "Arm/Hand" and the type
        // "Light". A key without a colon, such as "Light", addresses the template's root object.
        if (auto colon = key.rfind(':'); colon != std::string_view::npos) {
            path = key.substr(0, colon);
            type = key.substr(colon + 1);
        }
        SceneObject* target = path.empty() ? root : root->FindChild(path);
        const JsonPath at(where, key);
        if (!target) {
            ctx.Error(at, "no child \"" + std::string(path) + "\" in the template");
            continue;
        }
        if (!value.IsObject()) {
            ctx.Error(at, "expected an object of field values");
            continue;
        }
        // Goes straight to the transform's field list, without the component search and the
        // "enabled" key that ReadComponent handles.
        if (type == "Transform") {
            ReadRecord(value, ctx, at, scope,
                       [target](FieldVisitor& fields) { target->GetTransform()->Fields(fields); });
            continue;
        }
        Component* component = nullptr;
        // The first component of the type takes the override; a second one of the same type on
        // that object cannot be addressed.
        for (auto& c : target->Components())
            if (ComponentRegistry::NameOf(*c) == type) {
                component = c.get();
                break;
            }
        if (!component) {
            ctx.Error(at, "the object has no " + std::string(type) + " component");
            continue;
        }
        // `scope` is that of the overriding content, so references written in an override are
        // looked up from there and not from inside the template.
        ReadComponent(component, value, ctx, at, scope);
    }
}

} // namespace

// `keys` must hold "template", as the result of Find is dereferenced untested. Returns nullptr if
// the name is no string, the nesting is too deep, the template is not found or its object cannot
// be built.
SceneObject* BuildFromTemplate(JsonReader& keys, Transform* parent, int sceneHandle, BuildContext& ctx,
                               Scope scope) {
    const JsonNode& ref = *keys.Find("template");
    if (!ref.IsString()) {
        keys.Bad("template", "expected a template name or path");
        return nullptr;
    }
    if (ctx.depth >= kMaxTemplateDepth) {
        keys.Bad("template", "templates nest too deeply (a template including itself?)");
        return nullptr;
    }
    // Declared outside the block below, because `source` may point into the document this template
    // owns.
    std::shared_ptr<Template> keepAlive;
    const std::string_view name = ref.String();
    const JsonNode* source = FindTemplateJson(name, ctx, keepAlive);
    if (!source) {
        keys.Bad("template", "template \"" + std::string(name) + "\" not found");
        return nullptr;
    }
    SceneObject* object = nullptr;
    {
        NestedTemplate nested(ctx, keepAlive.get());
        // The nested template's own references resolve from its own root.
        object =
            BuildObject(*source, parent, sceneHandle, ctx, JsonPath(), Scope{nullptr, sceneHandle, nullptr});
    }
    if (!object) return nullptr;
    // The order matters: the caller's values come after the template's and so replace them, and
    // overrides run before the extra children are added, so their paths are matched against the
    // template's own children.
    ApplyCommon(object, keys, ctx, scope);
    ApplyOverrides(object, keys, ctx, scope);
    BuildChildren(object, keys, sceneHandle, ctx, scope);
    keys.WarnUnknown("key");
    return object;
}

} // namespace Detail

// All or nothing: a single error, even one unresolved reference, frees the whole copy and returns
// nullptr.
SceneObject* Instantiate(const Template& source, Transform* parent) {
    Detail::BuildContext ctx;
    ctx.file = source.Path();
    ctx.localTemplates = source.GetData().templates;
    ctx.fileRoot = source.GetData().root;
    // Without a parent the copy is built with scene handle 0.
    int sceneHandle = parent ? parent->GetSceneObject()->GetScene().Handle() : 0;
    SceneObject* root = nullptr;
    {
        Lifetime::SuspendAwake suspend; // the copy wakes when it is complete
        root = Detail::BuildObject(*source.GetData().root, parent, sceneHandle, ctx, Detail::JsonPath(),
                                   Detail::Scope{});
        // The top scope can be set only now that the root exists; a reference such as "/Arm" then
        // means the child Arm of this copy.
        ctx.top = Detail::Scope{root, sceneHandle, nullptr};
        if (root) Detail::ResolveRefs(ctx);
    }
    if (!ctx.errors.empty() || !root) {
        for (auto& e : ctx.errors)
            Debug::ForceError(e);
        // Covers a build that failed without recording an error, so that a null result is still
        // explained in the log.
        if (ctx.errors.empty()) Debug::ForceError(source.Path() + ": could not be instantiated");
        Lifetime::Free(root);
        return nullptr;
    }
    // Runs after the suspension has ended and with references resolved.
    Lifetime::Activate(root);
    return root;
}

SceneObject* Instantiate(const std::shared_ptr<Template>& source, Transform* parent) {
    if (!source) {
        Debug::ForceError("Instantiate: no template");
        return nullptr;
    }
    return Instantiate(*source, parent);
}

// The position is applied after the copy was activated, and only if it could be made.
SceneObject* Instantiate(const Template& source, Transform* parent, const Vector3& position) {
    SceneObject* object = Instantiate(source, parent);
    if (object) object->GetTransform()->SetPosition(position);
    return object;
}

} // namespace Engine
