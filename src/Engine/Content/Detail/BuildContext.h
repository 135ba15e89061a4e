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
};

// The JSON path of `name` below `base`; an empty name is `base` itself.
inline std::string Join(const std::string& base, std::string_view name) {
    if (name.empty()) return base;
    return base + "/" + std::string(name);
}

} // namespace Detail
} // namespace Engine
