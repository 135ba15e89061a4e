#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Transform;
}

namespace App::Game::View {

// Shows the line being drawn; Dispose removes it.
class IDrawLineView : public Engine::IDisposable {
public:
    virtual Engine::Transform* GetTransform() const = 0;
    virtual void AddPoint(Engine::Vector3 point) = 0;
    virtual void AddObstacleDrawPoint(Engine::Vector3 point) = 0;
    virtual void DrawEnd() = 0;
};

} // namespace App::Game::View
