/*
 * Turns a screen touch into a world point in two steps: a camera ray against 3D colliders finds
 * the point on the surface, then a second ray along z asks whether a 2D collider covers that
 * point. The first step decides hit or miss, the second only the obstacle flag. Both need the
 * camera and report a miss without one.
 */
#include "App/Game/Model/DrawLineModel.h"

#include "Engine/Core/Debug.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>

namespace App::Game::Model {

DrawLineModel::DrawLineModel(Engine::Camera* camera, float distance, std::int32_t layerMask,
                             std::vector<std::string> obstacleIgnoreTags)
    : _camera(camera), _distance(distance), _layerMask(layerMask),
      _obstacleIgnoreTags(std::move(obstacleIgnoreTags)) {
    if (!camera)
        Engine::Debug::LogError("DrawLineModel: no camera; touches will not reach the drawing surface");
}

bool DrawLineModel::DetectHitPoint(Engine::Vector3 touchPoint, Engine::Vector3& hitPoint, std::string& tag,
                                   bool& isObstacle) const {
    hitPoint = Engine::Vector3::Zero();
    tag.clear();
    isObstacle = false;
    if (!_camera) return false;
    const Engine::Ray ray = _camera->ScreenPointToRay(Engine::Vector3(touchPoint.x, touchPoint.y, 0.0f));
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(ray, hit, _distance, static_cast<std::uint32_t>(_layerMask))) return false;
    hitPoint = hit.point;
    // A collider without a scene object still counts as a hit, but leaves the tag empty.
    if (hit.collider && hit.collider->GetSceneObject()) tag = hit.collider->GetSceneObject()->Tag();
    // Ink stops where the finger passes over scenery, the Boy or a trap: a line drawn through them
    // would be wedged in place rather than rest on them.
    isObstacle = HitTestAnything2D(hitPoint);
    return true;
}

bool DrawLineModel::HitTestAnything2D(Engine::Vector3 point) const {
    if (!_camera) return false;
    const float cameraZ = _camera->GetTransform()->Position().z;
    // Only x and y come from the point. The ray runs parallel to z, so the slant of the touch ray
    // does not shift this test sideways.
    const Engine::Ray ray(Engine::Vector3(point.x, point.y, cameraZ), Engine::Vector3(0.0f, 0.0f, 1.0f));
    const Engine::RaycastHit2D hit = Engine::Physics2D::GetRayIntersection(ray);
    if (!hit || !hit.collider->GetSceneObject()) return false;
    const std::string& tag = hit.collider->GetSceneObject()->Tag();
    // Only the one hit returned is judged. With an empty ignore list the search ends at once, so a
    // collider of any tag is an obstacle.
    return std::find(_obstacleIgnoreTags.begin(), _obstacleIgnoreTags.end(), tag) ==
           _obstacleIgnoreTags.end();
}

} // namespace App::Game::Model
