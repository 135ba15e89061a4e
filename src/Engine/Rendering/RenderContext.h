#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Affine2D.h"
#include "Engine/Rendering/Path.h"

#include <array>

namespace Engine {

class Camera;
namespace Rendering {
class Rasterizer;
}

// One camera's pass: the rasterizer and the map from world space to framebuffer pixels (y down),
// handed to each renderer it draws. Renderers build their outlines in local units and let the
// context place them.
class RenderContext {
public:
    // The map from a local plane (z = 0 of an object) to pixels.
    struct Plane {
        // Exact when the plane faces the camera (every orthographic camera, or a perspective camera
        // looking straight at it); otherwise points go through `localToClip` one by one.
        bool affine = false;
        Rendering::Affine2D toPixels;
        Matrix4x4 localToClip;
        // Pixels per local unit at the plane's origin, for flattening curves finely enough.
        float pixelScale = 1.0f;
        // Distance of the origin in front of the camera.
        float depth = 0.0f;
    };

    // Starts a pass of `camera` over a target of width x height pixels drawn through `raster`.
    void Begin(Rendering::Rasterizer& raster, const Camera& camera, int width, int height);

    Rendering::Rasterizer& Raster() const { return *_raster; }
    const Camera& GetCamera() const { return *_camera; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Camera-space depth of a world point (distance in front of the camera).
    float Depth(Vector3 world) const;
    // False when the point is not in front of the camera.
    bool WorldToPixel(Vector3 world, Vector2& pixel) const;
    // Homogeneous world-to-pixel map: divide x and y by w; w is 1 for an orthographic camera and
    // the depth for a perspective one.
    const Matrix4x4& WorldToClip() const { return _worldToClip; }

    Plane LocalPlane(const Matrix4x4& localToWorld) const;
    // A point through a local-to-clip map (Plane::localToClip); false when it is not in front of
    // the camera.
    static bool ProjectPoint(const Matrix4x4& localToClip, Vector3 point, Vector2& pixel);
    bool IsInDepthRange(float depth) const;

    // Fills a path given in the plane's local units. Nothing is drawn for a perspective plane
    // that reaches behind the camera.
    void FillPath(const Rendering::Path& local, const Plane& plane, Color color);
    // The colour runs from `top` at the path's highest pixel row to `bottom` at its lowest.
    void FillPathGradient(const Rendering::Path& local, const Plane& plane, Color top, Color bottom);

    // Reusable paths for building outlines without allocating each frame.
    Rendering::Path& Scratch(int index) { return _scratch[static_cast<size_t>(index)]; }
    static constexpr int ScratchCount = 4;

private:
    // Projects a path through a non-affine plane into _projected; false when it reaches behind
    // the camera.
    bool Project(const Rendering::Path& local, const Plane& plane);

    Rendering::Rasterizer* _raster = nullptr;
    const Camera* _camera = nullptr;
    int _width = 0;
    int _height = 0;
    float _near = 0.0f;
    float _far = 0.0f;
    Matrix4x4 _worldToCamera;
    Matrix4x4 _worldToClip;
    std::array<Rendering::Path, ScratchCount> _scratch;
    Rendering::Path _projected;
};

} // namespace Engine
