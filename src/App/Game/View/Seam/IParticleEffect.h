#pragma once

namespace App::Game::View::Seam {

// Stands in for the engine's particle system until it exists: a component that plays a burst.
class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;
    virtual void Play() = 0;
};

} // namespace App::Game::View::Seam
