#pragma once

// Internal: what one build of scene objects from content shares between the reader, the object
// builder, the reference resolver and template instantiation.

#include "Engine/Content/FieldVisitor.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

namespace Detail {

class JsonNode;

// A JSON path, spelled out only when an error or a warning names it: each step points at the path
// it extends, which must outlive it (paths live on the stack of the builder's recursion).
class JsonPath {
public:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    JsonPath() = default; // the root
    JsonPath(const JsonPath& parent, std::string_view key, std::size_t index = kNoIndex)
        : _parent(&parent), _key(key), _index(index) {}
    std::string Str() const {
        std::vector<const JsonPath*> steps;
        for (const JsonPath* p = this; p->_parent; p = p->_parent)
            steps.push_back(p);
        std::string path;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (!(*it)->_key.empty()) path.append("/").append((*it)->_key);
            if ((*it)->_index != kNoIndex) path.append("/").append(std::to_string((*it)->_index));
        }
        return path;
    }

private:
    const JsonPath* _parent = nullptr;
    std::string_view _key;
    std::size_t _index = kNoIndex;
};

// Where a relative reference starts: a template's root object, or the scene's root level.
struct Scope {
    SceneObject* root = nullptr;
    int sceneHandle = 0;
    std::vector<SceneObject*>* sceneRoots = nullptr; // the roots this build made, for scene scopes
};

// A reference read before its target may exist; resolved once the whole tree is built.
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
    const JsonNode* localTemplates = nullptr;
    const JsonNode* fileRoot =
        nullptr;         // the root object of the file being built (its "templates" are no key)
    int depth = 0;       // nested template files
    int objectDepth = 0; // objects and template references inside each other
    int objects = 0;     // objects made so far, against ContentLimits::kMaxObjects
    bool overBudget = false;

    void Error(const std::string& where, const std::string& message) {
        errors.push_back(file + ": " + (where.empty() ? "/" : where) + ": " + message);
    }
    void Error(const JsonPath& where, const std::string& message) { Error(where.Str(), message); }
};

// The JSON path of `name` below `base`; an empty name is `base` itself.
inline std::string Join(const std::string& base, std::string_view name) {
    if (name.empty()) return base;
    return base + "/" + std::string(name);
}

} // namespace Detail
} // namespace Engine
