/*
 * Converts points between world, camera, viewport and screen space, and keeps the list of enabled
 * cameras. World points go through WorldToCameraMatrix and CameraToViewport and are then scaled by
 * the screen's pixel size; the way back runs ViewportToCamera and then the transform. OnEnable and
 * OnDisable maintain the list that Main and AllCameras read. Awake passes loaded values through
 * the setters and turns layer names into the culling mask.
 */
#include "Engine/Rendering/Camera.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Screen.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

INKGUARD_REGISTER_COMPONENT(Engine::Camera);

namespace Engine {

namespace {
// Never freed: cameras of scenes torn down at exit still unregister.
std::vector<Camera*>& EnabledCameras() {
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}

// Keeps a perspective divide finite for points on the camera plane.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    // The sign is kept, so a point just behind the camera still counts as behind; exactly 0
    // becomes +1e-6.
    return z < 0.0f ? -kMin : kMin;
}
} // namespace

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while looping over it
// invalidates the iteration.
const std::vector<Camera*>& Camera::AllCameras() {
    return EnabledCameras();
}

void Camera::SetOrthographicSize(float size) {
    if (!std::isfinite(size)) return;
    _orthographicSize = size;
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Near 180 degrees the tangent of the half angle blows up, and at 0 the half-height that
    // CameraToViewport divides by would be zero.
    _fieldOfView = Mathf::Clamp(degrees, 1e-3f, 179.0f);
}

float Camera::Aspect() const {
    if (_aspect > 0.0f) return _aspect;
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

void Camera::SetAspect(float aspect) {
    // Zero tells Aspect to follow the screen, so an unusable value has the same effect as
    // ResetAspect.
    _aspect = std::isfinite(aspect) && aspect > 0.0f ? aspect : 0.0f;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    Transform* t = GetTransform();
    if (!t) return Matrix4x4::Identity();
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::CameraToViewport(Vector3 p) const {
    float halfH, halfW;
    if (_orthographic) {
        halfH = _orthographicSize;
    } else {
        // The visible half-height grows with depth: at 90 degrees and z = 10 it is 10, so y = 5
        // lands at 5 / 20 + 0.5 = 0.75. Behind the camera it is negative, which mirrors x and y;
        // the sign of the returned z tells the two cases apart.
        halfH = SafeDepth(p.z) * std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    }
    halfW = halfH * Aspect();
    return {p.x / (2.0f * halfW) + 0.5f, p.y / (2.0f * halfH) + 0.5f, p.z};
}

Vector3 Camera::ViewportToCamera(Vector3 v) const {
    // No SafeDepth here, as nothing is divided by the depth; in perspective, z = 0 maps any
    // viewport point onto the camera itself.
    float halfH = _orthographic ? _orthographicSize : v.z * std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    float halfW = halfH * Aspect();
    return {(v.x - 0.5f) * 2.0f * halfW, (v.y - 0.5f) * 2.0f * halfH, v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return CameraToViewport(WorldToCameraMatrix().MultiplyPoint3x4(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Transform* t = GetTransform();
    Vector3 local = ViewportToCamera(viewport);
    if (!t) return local;
    // Applies rotation and position without scale, to stay the inverse of WorldToCameraMatrix.
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth()),
                                 screen.y / static_cast<float>(PixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _nearClipPlane});
    if (_orthographic) {
        Transform* t = GetTransform();
        // Orthographic rays are parallel, so the pixel changes the origin but not the direction.
        return Ray(nearPoint, t ? t->Forward() : Vector3::Forward());
    }
    // A second point on the same pixel, one unit deeper, gives the perspective ray its direction.
    Vector3 farther = ScreenToWorldPoint({screen.x, screen.y, _nearClipPlane + 1.0f});
    return Ray(nearPoint, farther - nearPoint);
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("orthographic", _orthographic);
    v.Field("orthographicSize", _orthographicSize);
    v.Field("fieldOfView", _fieldOfView);
    v.Field("nearClipPlane", _nearClipPlane);
    v.Field("farClipPlane", _farClipPlane);
    v.Field("aspect", _aspect);
    v.Field("depth", _depth);
    v.Field("backgroundColor", _backgroundColor);
    v.Field("clearFlags", _clearFlags);
    v.Field("cullingMask", _cullingMask);
    v.Field("cullingLayers", _cullingLayers);
}

void Camera::Awake() {
    SetFieldOfView(_fieldOfView);
    SetAspect(_aspect);
    // Without names the mask bits stay as they are; otherwise the names replace them entirely.
    // Layers 0 and 3 give 1 | 8 = 9, and if no name is known the mask is 0 and the camera sees no
    // layer.
    if (_cullingLayers.empty()) return;
    std::uint32_t mask = 0;
    for (const auto& name : _cullingLayers) {
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0) {
            Debug::LogError("Camera '" + Name() + "': unknown layer \"" + name + "\" in cullingLayers");
            continue;
        }
        mask |= 1u << layer;
    }
    SetCullingMask(mask);
}

void Camera::OnEnable() {
    if (_registered) return;
    EnabledCameras().push_back(this);
    _registered = true;
}

void Camera::OnDisable() {
    if (!_registered) return;
    std::erase(EnabledCameras(), this);
    _registered = false;
}

Camera::~Camera() {
    // Covers a camera destroyed while still enabled, which would otherwise leave a dangling
    // pointer in the list.
    if (_registered) std::erase(EnabledCameras(), this);
}

} // namespace Engine
