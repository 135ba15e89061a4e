#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/RaycastHit2D.h"

#include <cstdint>

namespace Engine {

class Collider2D;

// Many ray casts while the world stands still (behaviours' fixed updates looking round): the world's
// colliders are gathered once, shared by every batch until a body moves or a fixture is made or
// freed, and each cast answers exactly what Physics2D::Raycast would. A batch picks out those in its
// box for the casts within it (while it is the newest batch); other casts look at the whole world.
// A cast that meets two colliders about equally near, or that no world cast could answer alike
// (endless, without direction), is handed to Physics2D::Raycast.
class RaycastBatch2D {
public:
    RaycastBatch2D(Vector2 min, Vector2 max, std::uint32_t layerMask);
    RaycastBatch2D(const RaycastBatch2D&) = delete;
    RaycastBatch2D& operator=(const RaycastBatch2D&) = delete;

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance) const;
    // accept(Raycast(...)), where `accept` gets an empty hit when the cast meets nothing. Colliders
    // about equally near that `accept` answers alike need no hand-over (shapes laid on each other).
    bool Test(Vector2 origin, Vector2 direction, float distance,
              bool (*accept)(const RaycastHit2D& hit)) const;

    // Test(origin, direction, distance, accept) for an `accept` that asks only whether there is a hit
    // and whether `passes` lets its collider through: such a cast stops at the first collider it meets
    // clearly before any that `passes` lets through. The verdicts are kept while the gathered
    // colliders are (tags and triggers are not expected to change within a fixed step).
    bool FirstPasses(Vector2 origin, Vector2 direction, float distance,
                     bool (*passes)(Collider2D& collider)) const;

    // Casts answered from the gathered colliders, and those handed over (for tests and benchmarks).
    static std::uint64_t Answered();
    static std::uint64_t HandedOver();

private:
    bool Cast(Vector2 origin, Vector2 direction, float distance, bool (*accept)(const RaycastHit2D&),
              RaycastHit2D& hit) const;

    Vector2 _min;
    Vector2 _max;
    std::uint32_t _mask;
    std::uint64_t _batch = 0;
};

} // namespace Engine
