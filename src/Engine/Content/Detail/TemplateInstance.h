#pragma once

// Internal: objects built from a template named in content ({"template": ..., ...}).

#include "Engine/Content/Detail/BuildContext.h"

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace Engine::Detail {

class JsonReader;

// Builds the template `keys` names and applies the placement and field overrides beside the name.
SceneObject* BuildFromTemplate(JsonReader& keys, Transform* parent, int sceneHandle, BuildContext& ctx,
                               Scope scope);

} // namespace Engine::Detail
