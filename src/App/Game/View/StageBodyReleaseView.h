#pragma once

#include "App/Game/View/IStageObjectView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Rigidbody2D;
}

namespace App::Game::View {

// Holds a loose stage object (food, a cup) where the template put it until play starts, then lets
// the physics have it.
class StageBodyReleaseView : public Engine::Behaviour, public IStageObjectView {
public:
    // The body becomes dynamic.
    void PlayStart() override;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

} // namespace App::Game::View
