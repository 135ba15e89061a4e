#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"

namespace LoomLib::EditorUtils {

// Authoring settings for copying a rig's bone poses onto another; nothing happens at run time.
class BoneTrasformCopy : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;

    Engine::Ref<Engine::SceneObject> _mSourceObject;
    Engine::Ref<Engine::SceneObject> _mDestinationObject;
    bool _IgnorePosition = false;
    bool _IgnoreRotation = false;
    bool _IgnoreScale = false;
};

} // namespace LoomLib::EditorUtils
