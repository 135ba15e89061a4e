#pragma once

#include "Engine/Math/Vector2.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Engine {

// A convex polygon that b2PolygonShape::Set takes as it is: 3 to 8 points, counter-clockwise, in the
// order Box2D itself would store them.
struct ConvexPiece {
    std::vector<Vector2> points;

    // Signed area as Box2D computes it (positive for a valid piece).
    float Area() const;
};

// Turns closed paths of any shape (self-crossing, repeated or collinear points, holes, degenerate)
// into convex pieces that Box2D accepts. The paths are filled together with the non-zero rule.
//
// Box2D 2.4 aborts the process on polygons it cannot hull, so every piece returned has been run
// through an exact replica of Box2D's own checks. That verdict holds for the float values returned:
// transform the points afterwards and they must be checked again with IsValidForBox2D.
// What Box2D cannot resolve is left out: pieces or holes thinner than half a linear slop, and pieces
// smaller than MinPieceArea. A degenerate path gives no pieces. Stateless; any thread.
class PolygonDecomposer {
public:
    static constexpr int kMaxVertices = 8;
    // Points farther out than this (after scaling) are treated as bad input and dropped.
    static constexpr double kMaxCoordinate = 1e9;
    // Work one call may do, counted in points handed to the polygon clipper and vertices visited
    // while triangulating or nesting loops. Past it holes still open are filled and rings still
    // untriangulated are left out, with a warning; only paths of thousands of points get there.
    // Together with kMaxCrossings this bounds every call: a drawn line's outline takes tens of
    // microseconds, a path of up to 1,000 points that crosses itself close to the limit some
    // milliseconds.
    static constexpr unsigned long long kWorkBound = 1'000'000;
    // Paths whose edges cross or touch each other more often than this give no pieces (warned):
    // a drawn line crosses itself a few times per loop, scribbles thousands of times. Edges that
    // merely meet at a shared point, or run along one line, do not count.
    static constexpr std::size_t kMaxCrossings = 1024;

    // The points are multiplied by `scale` first, so the checks apply to what Box2D will receive.
    static std::vector<ConvexPiece> Decompose(std::span<const Vector2> path, float scale = 1.0f);
    static std::vector<ConvexPiece> Decompose(std::span<const std::vector<Vector2>> paths,
                                              float scale = 1.0f);

    // True when b2PolygonShape::Set (and the mass computation of a fixture) accepts these points
    // without asserting.
    static bool IsValidForBox2D(std::span<const Vector2> points);

    // Pieces smaller than this (b2_linearSlop squared) are dropped.
    static float MinPieceArea();
};

} // namespace Engine
