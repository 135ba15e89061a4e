/*
 * Turns shapes given in an object's local plane into pixels for one camera. Begin must run first:
 * it stores the rasterizer, the depth limits and the matrices that later calls rely on. LocalPlane
 * combines the world-to-pixel matrix with an object's own and decides whether a single 2D
 * transform is enough; the fill methods then hand the path over with that transform, or project it
 * point by point into a reused scratch path.
 */
#include "Engine/Rendering/RenderContext.h"

#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
constexpr float kMinW = 1e-4f;

struct Clip {
    float x, y, z, w;
};

Clip Apply(const Matrix4x4& m, float x, float y, float z) {
    return {m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3),
            m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3),
            m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 2) * z + m.Get(2, 3),
            m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3)};
}

// Camera space to homogeneous pixels (y down): x and y divide by w.
Matrix4x4 CameraToClip(const Camera& camera, int width, int height) {
    Matrix4x4 c;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float halfH = camera.Orthographic() ? camera.OrthographicSize()
                                        : std::tan(camera.FieldOfView() * Mathf::Deg2Rad * 0.5f);
    float halfW = halfH * camera.Aspect();
    // Maps -halfW..halfW to 0..w once the centre offset is added: with w = 200 and halfW = 5 the
    // scale is 20, so x = 5 lands at 100 + 100 = 200. The y scale is negative because pixel rows
    // grow downwards.
    c.Set(0, 0, w / (2.0f * halfW));
    c.Set(1, 1, -h / (2.0f * halfH));
    c.Set(2, 2, 1.0f);
    if (camera.Orthographic()) {
        c.Set(0, 3, 0.5f * w);
        c.Set(1, 3, 0.5f * h);
    } else {
        // The centre offset scales with w so that it survives the divide.
        c.Set(0, 2, 0.5f * w);
        c.Set(1, 2, 0.5f * h);
        // w becomes the camera-space depth, so dividing by it shrinks distant points.
        c.Set(3, 2, 1.0f);
        c.Set(3, 3, 0.0f);
    }
    return c;
}
} // namespace

void RenderContext::Begin(Rendering::Rasterizer& raster, const Camera& camera, int width, int height) {
    _raster = &raster;
    _camera = &camera;
    _width = width;
    _height = height;
    _near = camera.NearClipPlane();
    _far = camera.FarClipPlane();
    _worldToCamera = camera.WorldToCameraMatrix();
    _worldToClip = CameraToClip(camera, width, height) * _worldToCamera;
}

float RenderContext::Depth(Vector3 world) const {
    return _worldToCamera.MultiplyPoint3x4(world).z;
}

bool RenderContext::WorldToPixel(Vector3 world, Vector2& pixel) const {
    return ProjectPoint(_worldToClip, world, pixel);
}

bool RenderContext::ProjectPoint(const Matrix4x4& localToClip, Vector3 point, Vector2& pixel) {
    Clip c = Apply(localToClip, point.x, point.y, point.z);
    if (c.w < kMinW) return false;
    pixel = {c.x / c.w, c.y / c.w};
    return true;
}

bool RenderContext::IsInDepthRange(float depth) const {
    return depth >= _near && depth <= _far;
}

RenderContext::Plane RenderContext::LocalPlane(const Matrix4x4& localToWorld) const {
    Plane p;
    p.localToClip = _worldToClip * localToWorld;
    const Matrix4x4& m = p.localToClip;
    float w0 = m.Get(3, 3);
    p.depth = m.Get(2, 3);
    float slope = std::fabs(m.Get(3, 0)) + std::fabs(m.Get(3, 1));
    // A plain 2D transform is exact only while w stays constant over the plane; slope is how much
    // w changes per local unit, measured against w at the origin.
    p.affine = w0 >= kMinW && slope <= 1e-6f * w0;
    // With the origin behind the camera or too near it, the transform collapses to zeros; affine
    // is then false, so fills go through localToClip instead.
    float inv = w0 >= kMinW ? 1.0f / w0 : 0.0f;
    p.toPixels = {m.Get(0, 0) * inv, m.Get(1, 0) * inv, m.Get(0, 1) * inv,
                  m.Get(1, 1) * inv, m.Get(0, 3) * inv, m.Get(1, 3) * inv};
    p.pixelScale = std::max(p.toPixels.MaxScale(), 1e-6f);
    return p;
}

bool RenderContext::Project(const Rendering::Path& local, const Plane& plane) {
    // One point too near or behind gives up the whole path and leaves _projected half built, so
    // callers must check the result before using it.
    _projected.Clear();
    for (int i = 0; i < local.ContourCount(); ++i) {
        auto contour = local.Contour(i);
        for (size_t k = 0; k < contour.size(); ++k) {
            Clip c = Apply(plane.localToClip, contour[k].x, contour[k].y, 0.0f);
            if (c.w < kMinW) return false;
            Vector2 p{c.x / c.w, c.y / c.w};
            k == 0 ? _projected.MoveTo(p) : _projected.LineTo(p);
        }
    }
    return true;
}

void RenderContext::FillPath(const Rendering::Path& local, const Plane& plane, Color color) {
    if (color.a <= 0.0f || local.IsEmpty()) return;
    if (plane.affine) {
        _raster->FillPath(local, color, plane.toPixels);
    } else if (Project(local, plane)) {
        _raster->FillPath(_projected, color);
    }
}

void RenderContext::FillPathGradient(const Rendering::Path& local, const Plane& plane, Color top,
                                     Color bottom) {
    if ((top.a <= 0.0f && bottom.a <= 0.0f) || local.IsEmpty()) return;
    const Rendering::Path* path = &local;
    Rendering::Affine2D transform = plane.toPixels;
    if (!plane.affine) {
        if (!Project(local, plane)) return;
        path = &_projected;
        transform = Rendering::Affine2D::Identity();
    }
    // The extent is measured in pixels, after the transform. The smallest y takes the top colour:
    // points between rows 40 and 90 give a gradient from 40 to 90.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (Vector2 p : path->Points()) {
        float y = transform.Apply(p).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    _raster->FillPathVerticalGradient(*path, lo, top, hi, bottom, transform);
}

} // namespace Engine
