#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace LoomLib {
class SceneTransitionsController;
}

namespace App::Demo {

// Plays the stage transitions over a stage in a loop so that they can be looked at (and
// screenshot at any moment on the simulated clock): the Black cover closes over _Duration seconds,
// holds _Hold seconds, opens, holds; then the same with the Soft cover. From the start: Black is
// half way at _Duration / 2, Soft at 2 _Duration + 2 _Hold + _Duration / 2.
class TransitionsDemo : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Step(int step);

    Engine::Ref<LoomLib::SceneTransitionsController> _cover;
    std::string _BackdropScene = "InGame";
    float _Duration = 1.0f;
    float _Hold = 0.5f;
    std::uint64_t _locatedToken = 0;
};

} // namespace App::Demo
