#pragma once

#include "App/Game/View/IPlayerPlayStartView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <vector>

namespace Engine {
class Rigidbody2D;
}

namespace App::Game::View {

// Holds the player in place until play starts, then lets the physics move it.
class PlayerPlayStart2DView : public Engine::Behaviour, public IPlayerPlayStartView {
public:
    // The body becomes dynamic; the objects shown only before play are hidden.
    void Execute() override;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    float _Mass = 1.0f;
    std::vector<Engine::Ref<Engine::SceneObject>> _hideObjects;
};

} // namespace App::Game::View
