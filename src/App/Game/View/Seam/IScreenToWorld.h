#pragma once

#include "Engine/Math/Vector3.h"

namespace App::Game::View::Seam {

// Stands in for the engine's camera until it exists: a component on the camera's object that maps
// a screen point (pixels, z = distance in front of the camera) to the world.
class IScreenToWorld {
public:
    virtual ~IScreenToWorld() = default;
    virtual Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 screenPoint) const = 0;
};

} // namespace App::Game::View::Seam
