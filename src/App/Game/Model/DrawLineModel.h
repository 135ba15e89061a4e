#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Camera;
}

namespace App::Game::Model {

// Finds where a touch lands on the drawing surface: a ray from the camera through the screen point
// against the 3D colliders of the drawing layers.
class DrawLineModel {
public:
    DrawLineModel(Engine::Camera* camera, float distance, std::int32_t layerMask,
                  std::vector<std::string> obstacleIgnoreTags);

    // `touchPoint` in screen pixels. True when a collider of the mask lies within the distance;
    // `hitPoint` is then the world point hit and `tag` that collider's tag. `isObstacle` is never
    // raised. On a miss the outputs are zero, empty and false.
    bool DetectHitPoint(Engine::Vector3 touchPoint, Engine::Vector3& hitPoint, std::string& tag,
                        bool& isObstacle) const;
    // Whether a 2D collider whose tag is not ignored lies under the world point, looking from the
    // camera's z along +z.
    bool HitTestAnything2D(Engine::Vector3 point) const;

private:
    Engine::Ref<Engine::Camera> _camera;
    float _distance;
    std::int32_t _layerMask;
    std::vector<std::string> _obstacleIgnoreTags;
};

} // namespace App::Game::Model
