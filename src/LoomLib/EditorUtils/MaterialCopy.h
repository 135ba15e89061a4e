#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"

namespace LoomLib::EditorUtils {

// Authoring settings for copying materials between two objects; nothing happens at run time.
class MaterialCopy : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;

    Engine::Ref<Engine::SceneObject> _mSourceObject;
    Engine::Ref<Engine::SceneObject> _mDestinationObject;
};

} // namespace LoomLib::EditorUtils
