#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"

#include <memory>
#include <string>

namespace Engine {
class Template;
}

namespace LoomLib {

// Authoring settings for swapping objects of a name for a template; nothing happens at run time.
class ReplaceObjectWithTemplate : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;

    std::string _SearchName;
    std::shared_ptr<Engine::Template> _mRepaceTemplate;
    Engine::Ref<Engine::Transform> _mOutputParent;
};

} // namespace LoomLib
