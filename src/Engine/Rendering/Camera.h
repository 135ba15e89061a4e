#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Behaviour.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class CameraClearFlags { SolidColor = 2, Depth = 3, Nothing = 4 };
template <> struct EnumTraits<CameraClearFlags> {
    static constexpr std::array<EnumEntry, 3> Entries{{{2, "SolidColor"}, {3, "Depth"}, {4, "Nothing"}}};
};

// Looks along its transform's forward (+z) and draws the renderers on its culling mask.
//
// Screen points are in pixels of Engine::Screen, y up from the bottom, z the distance in world
// units in front of the camera along its forward; viewport points are the same in 0..1. The aspect
// follows the screen unless set. Cameras are drawn in ascending depth.
class Camera : public Behaviour {
public:
    // The first enabled camera, in the order they were enabled, whose object is tagged
    // "MainCamera"; nullptr when there is none.
    static Camera* Main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();
    static int AllCamerasCount() { return static_cast<int>(AllCameras().size()); }

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the visible height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    // Vertical field of view in degrees, held to 1e-3..179.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }

    // Width / height; the screen's unless SetAspect was given a positive value.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspect = 0.0f; }
    int PixelWidth() const;
    int PixelHeight() const;

    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    // Bit n set: objects on layer n are drawn.
    std::uint32_t CullingMask() const { return static_cast<std::uint32_t>(_cullingMask); }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = static_cast<std::int32_t>(mask); }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (CullingMask() >> layer & 1u) != 0; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the screen point, direction normalised.
    Ray ScreenPointToRay(Vector3 screen) const;

    // World to camera space: +x right, +y up, +z forward (the distance in front of the camera).
    // The camera's scale is ignored.
    Matrix4x4 WorldToCameraMatrix() const;
    // Camera space to viewport and back; z passes through.
    Vector3 CameraToViewport(Vector3 local) const;
    Vector3 ViewportToCamera(Vector3 viewport) const;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    bool _orthographic = true;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _aspect = 0.0f;
    float _depth = 0.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    std::int32_t _cullingMask = -1;
    // Layer names, as content may give the mask instead of bits.
    std::vector<std::string> _cullingLayers;
    bool _registered = false;
};

} // namespace Engine
