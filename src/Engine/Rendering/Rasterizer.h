#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Affine2D.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/PixelRect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Rendering {

class Path;

// Draws anti-aliased shapes into a framebuffer. Coordinates are float pixels, y down; pixel
// (x, y) covers [x, x + 1) x [y, y + 1).
//
// Filling uses the non-zero winding rule with exact-area anti-aliasing: a pixel half inside a
// shape gets half its colour. Overlapping contours of one fill add up, held to full cover, so a
// pixel where edges of two overlapping contours cross can come out slightly over- or
// under-covered; everything else is exact. Colours are blended source-over with straight alpha.
// Non-finite points are dropped; nothing here fails on degenerate input, it just draws less.
class Rasterizer {
public:
    explicit Rasterizer(Framebuffer& target);

    Framebuffer& Target() const { return *_target; }
    // Also resets the clip rectangle.
    void SetTarget(Framebuffer& target);

    // Drawing is limited to this rectangle, within the target (also when the target is resized
    // later). Without one the whole target is drawn to.
    PixelRect ClipRect() const;
    void SetClipRect(PixelRect clip);
    void ResetClipRect();

    void FillPath(const Path& path, Color color, const Affine2D& transform = Affine2D::Identity());
    // Colour from top at framebuffer row topY to bottom at bottomY, held beyond them; lightly
    // dithered so that soft skies show no bands.
    void FillPathVerticalGradient(const Path& path, float topY, Color top, float bottomY, Color bottom,
                                  const Affine2D& transform = Affine2D::Identity());
    // The whole clip rectangle.
    void FillVerticalGradient(float topY, Color top, float bottomY, Color bottom);

    // A triangle mesh in one colour, filled as the union of its triangles whichever way each is
    // wound; triangles sharing an edge meet without a seam.
    void FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices, Color color,
                       const Affine2D& transform = Affine2D::Identity());
    // Per-vertex colours (one per vertex, multiplied by tint), interpolated across each triangle.
    // With the wrong number of colours it draws in tint alone.
    void FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices,
                       std::span<const Color> vertexColors, Color tint,
                       const Affine2D& transform = Affine2D::Identity());

    // An 8-bit coverage mask (0 = nothing, 255 = full) with its top-left at pixel (x, y); used
    // for glyphs.
    void FillMask(int x, int y, int width, int height, const std::uint8_t* mask, int stride, Color color);

private:
    // y0 < y1; the edge counts for sample rows y0 <= y < y1.
    struct Edge {
        double x0, y0, y1, dxdy;
        int winding;
    };

    void BuildEdges(const Path& path, const Affine2D& transform);
    void AddContourEdges(std::span<const Vector2> points, const Affine2D& transform);
    // weight is the winding the edge adds going from a to b.
    void AddEdge(Vector2 a, Vector2 b, int weight);
    // Valid triangles in framebuffer pixels, each wound the positive way, without duplicates.
    void CollectTriangles(std::span<const Vector2> vertices, std::span<const int> indices,
                          const Affine2D& transform);
    void FillEdges(Color color);
    template <class RunFn, class CellsFn> void Scan(RunFn&& run, CellsFn&& cells);
    std::uint32_t* RowPixels(int y) const;
    void UpdateClip();

    struct CellRange {
        int first, last;
    };
    struct Triangle {
        int index[3];
        Vector2 corner[3];
    };
    struct MeshEdge {
        Vector2 a, b;
        int weight;
    };

    Framebuffer* _target;
    PixelRect _requestedClip;
    bool _hasClip = false;
    PixelRect _clip; // of the current draw
    std::vector<Edge> _edges;
    std::vector<int> _active;
    std::vector<CellRange> _ranges;
    std::vector<float> _cover;
    std::vector<Vector2> _contour;
    std::vector<float> _accum;
    std::vector<Triangle> _triangles;
    std::vector<MeshEdge> _meshEdges;
};

} // namespace Engine::Rendering
