#include "../Support/AllocationCounter.h"

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/RaycastBatch2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
using namespace Engine;

constexpr std::uint32_t kSight = ~(1u << 2);

bool LetsThrough(Collider2D& collider) {
    return collider.IsTrigger();
}

// A swarm as on a bee stage: 32 balls on the layer sight leaves out, crowding round a drawn line of
// `pieces` small boxes, inside walls.
std::vector<Rigidbody2D*> MakeSwarm(int pieces) {
    auto wall = [](Vector2 position, Vector2 size) {
        auto* o = SceneObject::Create("Wall");
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    wall({0, -7}, {8, 1});
    wall({-4, 0}, {1, 14});
    wall({4, 0}, {1, 14});
    for (int i = 0; i < pieces; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pieces);
        auto* o = SceneObject::Create("Line");
        o->GetTransform()->SetPosition({-3.0f + 6.0f * t, 0.8f * std::sin(9.0f * t)});
        o->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 40.0f * std::cos(9.0f * t)));
        o->AddComponent<BoxCollider2D>()->SetSize({6.0f / static_cast<float>(pieces) + 0.1f, 0.15f});
    }
    std::vector<Rigidbody2D*> bees;
    for (int i = 0; i < 32; ++i) {
        auto* o = SceneObject::Create("Bee");
        o->SetLayer(2);
        o->GetTransform()->SetPosition(
            {-2.5f + 0.6f * static_cast<float>(i % 9), 1.2f + 0.3f * static_cast<float>(i / 9)});
        o->AddComponent<CircleCollider2D>()->SetRadius(0.13f);
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0.0f);
        bees.push_back(body);
    }
    return bees;
}

// One fixed step of every bee looking round (the straight way down and sixteen probes), then the
// step itself: what the bees' sight costs per step.
void BeeSight(benchmark::State& state) {
    Runtime::Reset();
    const auto bees = MakeSwarm(static_cast<int>(state.range(0)));
    std::size_t allocations = 0;
    double steps = 0;
    int open = 0;
    const std::uint64_t handed = RaycastBatch2D::HandedOver();
    for (auto _ : state) {
        const std::size_t before = Bench::AllocationCount();
        for (Rigidbody2D* bee : bees) {
            const Vector2 p = bee->Position();
            const RaycastBatch2D around({p.x - 1.9f, p.y - 1.9f}, {p.x + 1.9f, p.y + 1.9f}, kSight);
            open += around.FirstPasses(p + Vector2(0.0f, -0.15f), {0.0f, -1.0f}, 6.0f, LetsThrough) ? 1 : 0;
            for (int k = 0; k < 16; ++k) {
                const float a = 0.3926991f * static_cast<float>(k);
                const Vector2 dir(std::cos(a), std::sin(a));
                open += around.FirstPasses(p + dir * 0.15f, dir, 1.6f, LetsThrough) ? 1 : 0;
            }
            bee->SetVelocity({0.3f * std::sin(static_cast<float>(steps) * 0.1f), -0.4f});
        }
        allocations += Bench::AllocationCount() - before;
        Physics2D::Simulate(0.02f);
        ++steps;
    }
    benchmark::DoNotOptimize(open);
    Runtime::Reset();
    state.counters["allocs_per_step"] = steps > 0 ? static_cast<double>(allocations) / steps : 0.0;
    // Casts left to Box2D's own (colliders about equally near).
    state.counters["handed_over_per_step"] =
        steps > 0 ? static_cast<double>(RaycastBatch2D::HandedOver() - handed) / steps : 0.0;
    state.SetItemsProcessed(state.iterations() * 32 * 17);
}
} // namespace

// 40 pieces: walked one by one; 400: found through the grid.
BENCHMARK(BeeSight)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
