#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <vector>

namespace Engine {
class ParticleSystem;
}

namespace App::Game::Presenter {

// The burst of particles that celebrates a clear.
class ClearParticlePresenter : public Engine::Behaviour {
public:
    // Plays every effect, in list order.
    void Play();
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
};

} // namespace App::Game::Presenter
