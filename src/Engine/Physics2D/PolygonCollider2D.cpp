/*
 * Stores the closed paths of a polygon and hands them over when collision shapes are built. The
 * setters check their input first, then store it and call ShapeChanged, so a refused call leaves
 * the old paths in place. Paths from content arrive through ShapeFields instead.
 */
#include "Engine/Physics2D/PolygonCollider2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Assert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/PhysicsLimits.h"

namespace Engine {

namespace {
// A path count no content needs; refuses sizes that would only exhaust memory.
constexpr int kMaxPaths = 4096;
} // namespace

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0 || count > kMaxPaths) {
        Debug::LogError(Name() + ": PolygonCollider2D: path count " + std::to_string(count) + " refused");
        return;
    }
    _paths.resize(static_cast<size_t>(count));
    ShapeChanged();
}

// The reference points into the stored paths, so a later change of the path count can leave it
// dangling.
const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> empty;
    return index >= 0 && index < PathCount() ? _paths[static_cast<size_t>(index)] : empty;
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
    if (index < 0 || index >= kMaxPaths) {
        Debug::LogError(Name() + ": PolygonCollider2D: path index " + std::to_string(index) + " refused");
        return;
    }
    INKGUARD_REFUSE(PhysicsLimits::Within(points, PhysicsLimits::kMaxLength),
                    "polygon points must be finite and within 10000 m");
    // Setting index 3 with one path stored grows the count to 4; paths 1 and 2 stay empty.
    if (index >= PathCount()) _paths.resize(static_cast<size_t>(index) + 1);
    _paths[static_cast<size_t>(index)].assign(points.begin(), points.end());
    ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::span<const Vector2> points) {
    SetPath(0, points);
}

int PolygonCollider2D::GetTotalPointCount() const {
    size_t n = 0;
    for (auto& p : _paths)
        n += p.size();
    return static_cast<int>(n);
}

void PolygonCollider2D::BuildShapes(ShapeList& shapes) const {
    // All paths go in together because the non-zero rule sums their windings: an inner path
    // running the opposite way cuts a hole.
    shapes.AddPaths(_paths);
}

void PolygonCollider2D::ShapeFields(FieldVisitor& visitor) {
    visitor.Field("paths", _paths, ContentLimits::kLengthRange);
    // The visitor fills the paths without SetPathCount, so the limit is applied again: of 5000
    // paths the first 4096 stay.
    if (_paths.size() > static_cast<size_t>(kMaxPaths)) _paths.resize(kMaxPaths);
}

INKGUARD_REGISTER_COMPONENT(Engine::PolygonCollider2D);

} // namespace Engine
