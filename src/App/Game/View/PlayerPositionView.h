#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

// Marks the player's start in a stage template; its transform is the start position. The figure
// that shows the place while editing is removed when the stage is built.
class PlayerPositionView : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::SceneObject> _dummyObject;
};

} // namespace App::Game::View
