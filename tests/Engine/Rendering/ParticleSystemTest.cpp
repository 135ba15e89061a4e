/*
 * Runs particle systems through the real frame loop and checks when they emit, how long the
 * particles live and whether the random draws repeat. The systems come from one helper with fixed
 * settings, so a test changes only what it is about. Nothing is emitted until a frame has run,
 * which is why the tests step once before they look at particles.
 */
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Runtime/Runtime.h"
#include "Support/RenderFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class ParticleSystemTest : public Tests::RenderFixture {
protected:
    // Equal start and end sizes and plain white keep the drawn pixels independent of a particle's
    // age. The 0.5 second lifetime lets a burst end quickly.
    ParticleSystem* Make(const char* name, int seed) {
        auto* o = SceneObject::Create(name);
        auto* p = o->AddComponent<ParticleSystem>();
        p->SetCount(12);
        p->SetLifetime(0.5f);
        p->SetSpeed({1, 3});
        p->SetGravity(4);
        p->SetSeed(seed);
        p->SetSizes(0.6f, 0.6f);
        p->SetColors(Color::White(), Color::White());
        return p;
    }
};
} // namespace

TEST_F(ParticleSystemTest, ABurstLeavesFromWhereTheObjectIsAndEnds) {
    ParticleSystem* p = Make("Burst", 3);
    EXPECT_TRUE(p->IsPlaying()) << "plays on awake";
    // Moved after Play, before the first step: the burst starts here.
    p->GetTransform()->SetPosition({4, -1, 0});
    Runtime::RunFrame();
    ASSERT_EQ(p->ParticleCount(), 12);
    // At the top speed of 3 units per second, one frame of 1/60 second moves a particle at most
    // 0.05 units.
    for (const auto& particle : p->Particles())
        EXPECT_LT(Vector3::Distance(particle.position, {4, -1, 0}), 3.0f / 60.0f + 1e-4f);
    Render();
    EXPECT_EQ(At(140, 60), P(Color::White())) << "drawn where they are";

    // Longer than the 0.5 second lifetime, so the whole burst has died and the system ends by
    // itself.
    Runtime::RunSeconds(0.55f);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FALSE(p->IsAlive());
    Render();
    EXPECT_EQ(At(140, 60), P(kBackground));

    p->Play();
    Runtime::RunFrame();
    EXPECT_EQ(p->ParticleCount(), 12) << "plays again";
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 12) << "stopping lets the particles out live on";
    p->Stop(true);
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* a = Make("A", 9);
    ParticleSystem* b = Make("B", 9);
    ParticleSystem* c = Make("C", 10);
    Runtime::RunFrame();
    // Taken by value, since the particle list changes as frames run and the system replays.
    const Vector2 first = a->Particles()[0].velocity;
    Runtime::RunFrames(9);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    bool differs = false;
    for (int i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        differs = differs || a->Particles()[i].position != c->Particles()[i].position;
    }
    EXPECT_TRUE(differs) << "another seed, other particles";
    // Each play draws anew, deterministically.
    a->Stop(true);
    a->Play();
    Runtime::RunFrame();
    EXPECT_NE(a->Particles()[0].velocity, first);
}

TEST_F(ParticleSystemTest, LoopingEmitsABurstEveryDuration) {
    ParticleSystem* p = Make("Loop", 1);
    p->SetLoop(true);
    // The first burst must outlive the test, so that the second adds to it: 12 + 12 = 24.
    p->SetLifetime(10);
    Runtime::RunFrame();
    EXPECT_EQ(p->ParticleCount(), 12);
    Runtime::RunSeconds(1.01f);
    EXPECT_EQ(p->ParticleCount(), 24);
    EXPECT_TRUE(p->IsPlaying());
}
