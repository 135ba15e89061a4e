#include "Engine/Content/Detail/SceneBuilder.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/Detail/TemplateData.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Detail/Lifetime.h"
#include "Engine/Scene/Detail/SceneManagerData.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <set>

namespace Engine {

using nlohmann::json;

namespace Detail {
Component* FindComponentForRef(SceneObject* object, std::string_view componentType,
                               const std::function<bool(Component*)>& matches) {
    if (!object) return nullptr;
    for (auto& c : object->Components()) {
        if (c->IsDestroying() || !matches(c.get())) continue;
        if (componentType.empty() || ComponentRegistry::NameOf(*c) == componentType) return c.get();
    }
    return nullptr;
}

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
} // namespace Detail

namespace {

constexpr int kMaxTemplateDepth = 32;

// Where a relative reference starts: a template's root object, or the scene's root level.
struct Scope {
    SceneObject* root = nullptr;
    int sceneHandle = 0;
    std::vector<SceneObject*>* sceneRoots = nullptr; // the roots this build made, for scene scopes
};

struct PendingRef {
    FieldVisitor::RefAssign assign;
    std::string path;
    std::string componentType;
    Scope scope;
    std::string where;
};

struct BuildContext {
    std::string file;
    std::vector<std::string> errors;
    std::vector<PendingRef> refs;
    Scope top;
    std::vector<SceneObject*> sceneRoots;
    const json* localTemplates = nullptr;
    int depth = 0;

    void Error(const std::string& where, const std::string& message) {
        errors.push_back(file + ": " + (where.empty() ? "/" : where) + ": " + message);
    }
};

std::string Join(const std::string& base, std::string_view name) {
    if (name.empty()) return base;
    return base + "/" + std::string(name);
}

// Reads fields from one JSON object (or value, for array elements).
class JsonReader final : public FieldVisitor {
public:
    JsonReader(const json& node, BuildContext& ctx, std::string where, Scope scope)
        : _node(node), _ctx(ctx), _where(std::move(where)), _scope(scope) {}

    bool IsReading() const override { return true; }
    bool Has(std::string_view name) const override {
        return name.empty() || (_node.is_object() && _node.contains(std::string(name)));
    }

    void Visit(std::string_view name, bool& v) override {
        if (auto* j = Get(name)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else if (j->is_number_integer())
                v = j->get<long long>() != 0;
            else
                Bad(name, "expected true or false");
        }
    }
    void Visit(std::string_view name, std::int32_t& v) override {
        if (auto* j = Get(name)) {
            long long x;
            if (Integer(*j, x) && x >= INT32_MIN && x <= INT32_MAX)
                v = static_cast<std::int32_t>(x);
            else
                Bad(name, "expected a 32-bit integer");
        }
    }
    void Visit(std::string_view name, std::int64_t& v) override {
        if (auto* j = Get(name)) {
            long long x;
            if (Integer(*j, x))
                v = x;
            else
                Bad(name, "expected an integer");
        }
    }
    void Visit(std::string_view name, float& v) override {
        if (auto* j = Get(name)) {
            if (j->is_number())
                v = j->get<float>();
            else
                Bad(name, "expected a number");
        }
    }
    void Visit(std::string_view name, double& v) override {
        if (auto* j = Get(name)) {
            if (j->is_number())
                v = j->get<double>();
            else
                Bad(name, "expected a number");
        }
    }
    void Visit(std::string_view name, std::string& v) override {
        if (auto* j = Get(name)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                Bad(name, "expected a text");
        }
    }
    void Visit(std::string_view name, Vector2& v) override {
        if (auto* j = Get(name)) {
            float c[3] = {v.x, v.y, 0};
            if (Floats(*j, c, 2))
                v = {c[0], c[1]};
            else
                Bad(name, "expected [x, y]");
        }
    }
    void Visit(std::string_view name, Vector3& v) override {
        if (auto* j = Get(name)) {
            float c[3] = {v.x, v.y, v.z};
            if (Floats(*j, c, 3))
                v = {c[0], c[1], c[2]};
            else
                Bad(name, "expected [x, y] or [x, y, z]");
        }
    }
    void Visit(std::string_view name, Color& v) override {
        if (auto* j = Get(name)) {
            if (j->is_string()) {
                auto c = Color::ParseHtml(j->get<std::string>());
                if (c)
                    v = *c;
                else
                    Bad(name, "expected a colour like \"#RRGGBB\"");
            } else if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
                float c[4] = {1, 1, 1, 1};
                for (size_t i = 0; i < j->size(); ++i) {
                    if (!(*j)[i].is_number()) return Bad(name, "expected colour channels as numbers");
                    c[i] = (*j)[i].get<float>();
                }
                v = {c[0], c[1], c[2], c[3]};
            } else {
                Bad(name, "expected a colour like \"#RRGGBB\"");
            }
        }
    }
    void VisitEnum(std::string_view name, std::int32_t& v, std::span<const EnumEntry> entries) override {
        auto* j = Get(name);
        if (!j) return;
        if (j->is_string()) {
            auto text = j->get<std::string>();
            for (auto& e : entries)
                if (e.name == text) {
                    v = e.value;
                    return;
                }
            Bad(name, "\"" + text + "\" is not one of the names of this enumeration");
            return;
        }
        long long x;
        if (Integer(*j, x) && x >= INT32_MIN && x <= INT32_MAX)
            v = static_cast<std::int32_t>(x);
        else
            Bad(name, "expected an enumeration name or number");
    }
    void VisitRef(std::string_view name, RefAssign assign, const std::string&) override {
        auto* j = Get(name);
        if (!j || j->is_null()) return;
        PendingRef ref{std::move(assign), {}, {}, _scope, Join(_where, name)};
        if (j->is_string()) {
            ref.path = j->get<std::string>();
        } else if (j->is_object() && j->contains("ref") && (*j)["ref"].is_string()) {
            ref.path = (*j)["ref"].get<std::string>();
            if (auto c = j->find("component"); c != j->end() && c->is_string())
                ref.componentType = c->get<std::string>();
        } else {
            return Bad(name,
                       "expected a reference: \"Path/To/Object\" or {\"ref\": ..., \"component\": ...}");
        }
        if (ref.path.empty()) return;
        _ctx.refs.push_back(std::move(ref));
    }
    void VisitAsset(std::string_view name, const std::function<bool(const std::string&)>& load,
                    const std::string&) override {
        auto* j = Get(name);
        if (!j || j->is_null()) return;
        if (!j->is_string()) return Bad(name, "expected an asset path");
        auto path = j->get<std::string>();
        if (path.empty()) return;
        // The asset has said why it failed (once, naming its own path); only what uses it goes without.
        if (!load(path))
            Debug::LogWarning(_ctx.file + ": " + Join(_where, name) + ": asset \"" + path +
                              "\" could not be loaded; left empty");
    }
    void VisitArray(std::string_view name, std::size_t, const std::function<void(std::size_t)>& resize,
                    const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        auto* j = Get(name);
        if (!j) return;
        if (!j->is_array()) return Bad(name, "expected a list");
        resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            JsonReader reader((*j)[i], _ctx, Join(_where, name) + "/" + std::to_string(i), _scope);
            element(reader, i);
        }
    }
    void VisitStruct(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
        auto* j = Get(name);
        if (!j) return;
        if (!j->is_object()) return Bad(name, "expected an object");
        JsonReader reader(*j, _ctx, Join(_where, name), _scope);
        fields(reader);
        reader.WarnUnknown({});
    }

    // Keys the fields did not ask for are likely typos: say so, but go on.
    void WarnUnknown(std::initializer_list<std::string_view> ignored) {
        if (!_node.is_object()) return;
        for (auto& [key, _] : _node.items()) {
            bool skip = _visited.count(key) > 0;
            for (auto ig : ignored)
                skip = skip || key == ig;
            if (!skip) Debug::LogWarning(_ctx.file + ": " + Join(_where, key) + ": unknown field, ignored");
        }
    }

private:
    const json* Get(std::string_view name) {
        if (name.empty()) return &_node;
        if (!_node.is_object()) return nullptr;
        std::string key(name);
        auto it = _node.find(key);
        if (it == _node.end()) return nullptr;
        _visited.insert(key);
        return &*it;
    }
    void Bad(std::string_view name, const std::string& message) { _ctx.Error(Join(_where, name), message); }
    static bool Integer(const json& j, long long& out) {
        if (j.is_number_integer()) {
            out = j.get<long long>();
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d == static_cast<double>(static_cast<long long>(d))) {
                out = static_cast<long long>(d);
                return true;
            }
        }
        return false;
    }
    static bool Floats(const json& j, float* out, size_t max) {
        if (j.is_array()) {
            if (j.size() < 2 || j.size() > max) return false;
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return false;
                out[i] = j[i].get<float>();
            }
            return true;
        }
        if (j.is_object()) {
            const char* keys[] = {"x", "y", "z"};
            for (size_t i = 0; i < max; ++i)
                if (auto it = j.find(keys[i]); it != j.end()) {
                    if (!it->is_number()) return false;
                    out[i] = it->get<float>();
                }
            return true;
        }
        return false;
    }

    const json& _node;
    BuildContext& _ctx;
    std::string _where;
    Scope _scope;
    std::set<std::string> _visited;
};

void ApplyCommon(SceneObject* object, const json& j, BuildContext& ctx, const std::string& where) {
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            object->SetName(it->get<std::string>());
        else
            ctx.Error(where + "/name", "expected a text");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            object->SetTag(it->get<std::string>());
        else
            ctx.Error(where + "/tag", "expected a text");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
            object->SetLayer(it->get<int>());
        } else if (it->is_string()) {
            int layer = LayerMask::NameToLayer(it->get<std::string>());
            if (layer < 0)
                ctx.Error(where + "/layer", "unknown layer \"" + it->get<std::string>() + "\"");
            else
                object->SetLayer(layer);
        } else {
            ctx.Error(where + "/layer", "expected a layer name or index 0-31");
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            object->SetActive(it->get<bool>()); // no callbacks while building
        else
            ctx.Error(where + "/active", "expected true or false");
    }
}

void ReadComponent(Component* component, const json& j, BuildContext& ctx, const std::string& where,
                   Scope scope) {
    if (auto it = j.find("enabled"); it != j.end()) {
        auto* b = dynamic_cast<Behaviour*>(component);
        if (!it->is_boolean())
            ctx.Error(where + "/enabled", "expected true or false");
        else if (b)
            b->SetEnabled(it->get<bool>());
    }
    JsonReader reader(j, ctx, where, scope);
    component->Fields(reader);
    reader.WarnUnknown({"type", "enabled"});
}

const json* FindTemplateJson(const std::string& name, BuildContext& ctx,
                             std::shared_ptr<Template>& keepAlive) {
    if (ctx.localTemplates && ctx.localTemplates->is_object()) {
        auto it = ctx.localTemplates->find(name);
        if (it != ctx.localTemplates->end()) return &*it;
    }
    keepAlive = Resources::LoadTemplate(name);
    return keepAlive ? &keepAlive->GetData().root : nullptr;
}

SceneObject* BuildObject(const json& j, Transform* parent, int sceneHandle, BuildContext& ctx,
                         const std::string& where, Scope scope);

// "fields": { "Type": {...}, "Child/Path:Type": {...} } overrides fields of a nested template.
void ApplyOverrides(SceneObject* root, const json& overrides, BuildContext& ctx, const std::string& where,
                    Scope scope) {
    if (!overrides.is_object()) return ctx.Error(where, "expected an object of overrides");
    for (auto& [key, value] : overrides.items()) {
        std::string path, type = key;
        if (auto colon = key.rfind(':'); colon != std::string::npos) {
            path = key.substr(0, colon);
            type = key.substr(colon + 1);
        }
        SceneObject* target = path.empty() ? root : root->FindChild(path);
        std::string at = where + "/" + key;
        if (!target) {
            ctx.Error(at, "no child \"" + path + "\" in the template");
            continue;
        }
        if (!value.is_object()) {
            ctx.Error(at, "expected an object of field values");
            continue;
        }
        if (type == "Transform") {
            JsonReader reader(value, ctx, at, scope);
            target->GetTransform()->Fields(reader);
            continue;
        }
        Component* component = nullptr;
        for (auto& c : target->Components())
            if (ComponentRegistry::NameOf(*c) == type) {
                component = c.get();
                break;
            }
        if (!component) {
            ctx.Error(at, "the object has no " + type + " component");
            continue;
        }
        ReadComponent(component, value, ctx, at, scope);
    }
}

SceneObject* BuildFromTemplate(const json& j, Transform* parent, int sceneHandle, BuildContext& ctx,
                               const std::string& where, Scope scope) {
    auto& ref = j["template"];
    if (!ref.is_string()) {
        ctx.Error(where + "/template", "expected a template name or path");
        return nullptr;
    }
    if (ctx.depth >= kMaxTemplateDepth) {
        ctx.Error(where + "/template", "templates nest too deeply (a template including itself?)");
        return nullptr;
    }
    std::shared_ptr<Template> keepAlive;
    std::string name = ref.get<std::string>();
    const json* source = FindTemplateJson(name, ctx, keepAlive);
    if (!source) {
        ctx.Error(where + "/template", "template \"" + name + "\" not found");
        return nullptr;
    }
    std::string savedFile = ctx.file;
    const json* savedLocal = ctx.localTemplates;
    if (keepAlive) {
        ctx.file = keepAlive->Path();
        ctx.localTemplates = &keepAlive->GetData().templates;
    }
    ++ctx.depth;
    // The nested template's own references resolve from its own root.
    SceneObject* object =
        BuildObject(*source, parent, sceneHandle, ctx, "", Scope{nullptr, sceneHandle, nullptr});
    --ctx.depth;
    ctx.file = savedFile;
    ctx.localTemplates = savedLocal;
    if (!object) return nullptr;
    ApplyCommon(object, j, ctx, where);
    if (auto it = j.find("transform"); it != j.end()) {
        JsonReader reader(*it, ctx, where + "/transform", scope);
        object->GetTransform()->Fields(reader);
        reader.WarnUnknown({});
    }
    if (auto it = j.find("fields"); it != j.end()) ApplyOverrides(object, *it, ctx, where + "/fields", scope);
    if (auto it = j.find("children"); it != j.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i)
            BuildObject((*it)[i], object->GetTransform(), sceneHandle, ctx,
                        where + "/children/" + std::to_string(i), scope);
    return object;
}

SceneObject* BuildObject(const json& j, Transform* parent, int sceneHandle, BuildContext& ctx,
                         const std::string& where, Scope scope) {
    if (!j.is_object()) {
        ctx.Error(where, "expected an object");
        return nullptr;
    }
    if (j.contains("template")) return BuildFromTemplate(j, parent, sceneHandle, ctx, where, scope);

    std::string name = "SceneObject";
    if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
    SceneObject* object =
        parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, Scene(sceneHandle));
    if (!scope.root && !scope.sceneRoots) scope.root = object; // this object roots its own template
    ApplyCommon(object, j, ctx, where);
    if (auto it = j.find("transform"); it != j.end()) {
        JsonReader reader(*it, ctx, where + "/transform", scope);
        object->GetTransform()->Fields(reader);
        reader.WarnUnknown({});
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Error(where + "/components", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& cj = (*it)[i];
                std::string at = where + "/components/" + std::to_string(i);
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
                Component* raw = object->AddComponent(std::move(component));
                ReadComponent(raw, cj, ctx, at, scope);
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Error(where + "/children", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i)
                BuildObject((*it)[i], object->GetTransform(), sceneHandle, ctx,
                            where + "/children/" + std::to_string(i), scope);
        }
    }
    for (auto& [key, _] : j.items())
        if (key != "name" && key != "tag" && key != "layer" && key != "active" && key != "transform" &&
            key != "components" && key != "children")
            Debug::LogWarning(ctx.file + ": " + where + "/" + key + ": unknown key, ignored");
    return object;
}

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

void ResolveRefs(BuildContext& ctx) {
    for (auto& ref : ctx.refs) {
        std::string_view path = ref.path;
        Scope scope = ref.scope;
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

} // namespace

std::string SceneBuilder::BuildScene(int sceneHandle, std::string_view text, const std::string& path) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return path + ": not a valid scene (expected a JSON object)";
    BuildContext ctx;
    ctx.file = path;
    json templates = root.contains("templates") ? root["templates"] : json();
    ctx.localTemplates = &templates;
    ctx.top = Scope{nullptr, sceneHandle, &ctx.sceneRoots};
    Lifetime::SuspendAwake suspend; // the scene wakes when it is complete
    if (auto it = root.find("objects"); it != root.end()) {
        if (!it->is_array()) {
            ctx.Error("/objects", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                Scope scope = ctx.top;
                if (SceneObject* o = BuildObject((*it)[i], nullptr, sceneHandle, ctx,
                                                 "/objects/" + std::to_string(i), scope))
                    ctx.sceneRoots.push_back(o);
            }
        }
    }
    ResolveRefs(ctx);
    if (!ctx.errors.empty()) {
        std::string all;
        for (auto& e : ctx.errors)
            all += (all.empty() ? "" : "\n") + e;
        return all;
    }
    return {};
}

SceneObject* Instantiate(const Template& source, Transform* parent) {
    BuildContext ctx;
    ctx.file = source.Path();
    ctx.localTemplates = &source.GetData().templates;
    int sceneHandle = parent ? parent->GetSceneObject()->GetScene().Handle() : 0;
    SceneObject* root = nullptr;
    {
        Lifetime::SuspendAwake suspend; // the copy wakes when it is complete
        root = BuildObject(source.GetData().root, parent, sceneHandle, ctx, "", Scope{});
        ctx.top = Scope{root, sceneHandle, nullptr};
        if (root) ResolveRefs(ctx);
    }
    if (!ctx.errors.empty() || !root) {
        for (auto& e : ctx.errors)
            Debug::ForceError(e);
        if (ctx.errors.empty()) Debug::ForceError(source.Path() + ": could not be instantiated");
        Lifetime::Free(root);
        return nullptr;
    }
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

SceneObject* Instantiate(const Template& source, Transform* parent, const Vector3& position) {
    SceneObject* object = Instantiate(source, parent);
    if (object) object->GetTransform()->SetPosition(position);
    return object;
}

} // namespace Engine
