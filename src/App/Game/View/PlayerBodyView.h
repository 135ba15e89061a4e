#pragma once

#include "App/Game/View/IPlayerBodyView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class PhysicsMaterial2D;
class Rigidbody2D;
} // namespace Engine

namespace App::Game::View {

// The player's body: its friction and its size follow the settings of the running game.
class PlayerBodyView : public Engine::Behaviour, public IPlayerBodyView {
public:
    Engine::Transform* GetTransform() const override { return Component::GetTransform(); }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    // One material per friction type, by its number.
    std::vector<std::shared_ptr<Engine::PhysicsMaterial2D>> _PhysicsMaterialList;
};

} // namespace App::Game::View
