#pragma once

#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Material;
}

namespace LoomLib {

// Turns a character black after an explosion: every material of its renderers becomes the charred
// one, except on the objects named in the ignore list (eyes, effects).
class Charred : public Engine::Behaviour {
public:
    // Its own object and its active descendants.
    void Execute();

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<std::string> _IgnoreRendererNames;
    std::shared_ptr<Engine::Material> _CharredMaterial;
};

} // namespace LoomLib
