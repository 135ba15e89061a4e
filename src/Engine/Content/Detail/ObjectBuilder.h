#pragma once

// Internal: builds scene objects from their content JSON.

#include "Engine/Content/Detail/BuildContext.h"

#include <string>

namespace Engine {
class Component;
class SceneObject;
class Transform;
} // namespace Engine

namespace Engine::Detail {

class JsonNode;
class JsonReader;

// Builds the object described by `j` (its own or a template's) under `parent`, or at the root of
// the scene when there is none; nullptr when it cannot be made. Errors go to `ctx`.
SceneObject* BuildObject(const JsonNode& j, Transform* parent, int sceneHandle, BuildContext& ctx,
                         const JsonPath& where, Scope scope);
// The keys every object description may have: name, tag, layer, active and transform.
void ApplyCommon(SceneObject* object, JsonReader& keys, BuildContext& ctx, Scope scope);
// "children": a list of object descriptions built under `object`.
void BuildChildren(SceneObject* object, JsonReader& keys, int sceneHandle, BuildContext& ctx, Scope scope);
// Reads a component's fields (and "enabled") from its JSON object.
void ReadComponent(Component* component, const JsonNode& j, BuildContext& ctx, const JsonPath& where,
                   Scope scope);

} // namespace Engine::Detail
