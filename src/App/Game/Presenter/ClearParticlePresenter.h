#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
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
    // Moves the burst to a point (its depth kept), then plays it: the clear celebrates where the Boy is.
    void PlayAt(Engine::Vector3 position);
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
};

} // namespace App::Game::Presenter
