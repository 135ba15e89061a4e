#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <vector>

namespace Engine {
class Rigidbody2D;
}

namespace App::Game::View {

// A cup whose mass follows the cup weight setting, also while the stage is shown.
class CupView : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    // One mass per weight type, by its number.
    std::vector<float> _MassList;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

} // namespace App::Game::View
