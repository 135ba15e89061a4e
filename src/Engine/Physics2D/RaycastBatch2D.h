#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/RaycastHit2D.h"

#include <cstdint>

namespace Engine {

// Many ray casts within one box while the world stands still (one behaviour's fixed update looking
// round; layers unchanged too): the colliders in the box that the mask lets through are gathered
// once, and each cast answers exactly what Physics2D::Raycast would. A cast that leaves the box, or meets two
// colliders about equally near, is handed to Physics2D::Raycast. Only one batch gathers at a time: an older
// one still alive hands every cast over.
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

    // Casts answered from the gathered colliders, and those handed over (for tests and benchmarks).
    static std::uint64_t Answered();
    static std::uint64_t HandedOver();

private:
    bool Cast(Vector2 origin, Vector2 direction, float distance, bool (*accept)(const RaycastHit2D&),
              RaycastHit2D& hit) const;

    Vector2 _min;
    Vector2 _max;
    std::uint32_t _mask;
    std::uint64_t _generation;
};

} // namespace Engine
