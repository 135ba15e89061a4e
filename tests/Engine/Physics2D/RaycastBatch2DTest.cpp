/*
 * Checks RaycastBatch2D, which gathers colliders around a box once and then answers many casts,
 * against Physics2D::Raycast as the reference. The fixture builds a small mixed scene and steps it
 * once; the tests gather batches from it, cast in fans of directions and compare each answer with
 * the world cast made with the same mask. Static counters tell whether a cast was answered from
 * the gathered colliders or handed over, so the tests compare differences between two readings.
 * Further tests cover ties between colliders, casts that leave the box, changes made after
 * gathering, and a scene of several hundred colliders.
 */
#include "Engine/Physics2D/RaycastBatch2D.h"

#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;
using Tests::MakeBall;
using Tests::MakeBox;
using Tests::MakeStaticBox;

namespace {
// All bits set but bit 2. The batches and the world casts must be given this same mask, or their
// answers could differ for reasons unrelated to batching.
constexpr std::uint32_t kNotLayer2 = ~(1u << 2);

// A crowd like a bee stage's: a drawn line of overlapping boxes, a wall, a bent edge, a trigger,
// balls on a layer the mask leaves out and one on a layer it keeps.
class RaycastBatch2DTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; i < 8; ++i) {
            // Centres advance by 0.3 while a piece is 0.4 wide, so the flatter pieces at the start
            // of the line overlap. The tilt grows from 0 to 70 degrees, which gives casts many
            // face angles to meet.
            auto* piece = MakeBox("Line" + std::to_string(i), {-1.0f + 0.3f * i, 1.0f + 0.05f * i},
                                  {0.4f, 0.15f}, RigidbodyType2D::Kinematic);
            piece->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 10.0f * i));
        }
        MakeStaticBox("Wall", {2.2f, 0.0f}, {0.3f, 3.0f});
        auto* edge = SceneObject::Create("Edge");
        std::vector<Vector2> points{{-2.0f, -1.5f}, {-0.5f, -1.0f}, {1.0f, -1.6f}};
        edge->AddComponent<EdgeCollider2D>()->SetPoints(points);
        MakeStaticBox("Sensor", {-1.6f, 0.2f}, {0.4f, 0.4f})->GetComponent<Collider2D>()->SetIsTrigger(true);
        for (int i = 0; i < 6; ++i)
            MakeBall("Bee" + std::to_string(i), {-0.4f + 0.25f * i, 0.1f * i}, 0.12f)->SetLayer(2);
        MakeBall("Boy", {0.9f, -0.6f}, 0.3f);
        // The step comes last, before a test gathers anything, so both kinds of cast see the
        // bodies where this step left them.
        Physics2D::Simulate(0.02f);
    }

    // Distance and fraction are compared without a tolerance, so a batch has to reproduce the
    // world's numbers rather than come close. Misses go through the same checks, which means the
    // fields of an empty hit must agree too.
    static void ExpectSame(const RaycastHit2D& a, const RaycastHit2D& b, const std::string& what) {
        EXPECT_EQ(a.collider, b.collider) << what;
        EXPECT_EQ(a.point, b.point) << what;
        EXPECT_EQ(a.normal, b.normal) << what;
        EXPECT_EQ(a.distance, b.distance) << what;
        EXPECT_EQ(a.fraction, b.fraction) << what;
    }
};
} // namespace

TEST_F(RaycastBatch2DTest, EveryCastAnswersWhatTheWorldCastDoes) {
    // The count belongs to the class, not to a batch, and may already hold casts from other tests.
    // Only its growth from here on is judged.
    const std::uint64_t answered = RaycastBatch2D::Answered();
    int hits = 0, casts = 0;
    // Open space, the middle of the crowd, inside a line piece, inside a bee (left out) and the sensor.
    for (Vector2 from : {Vector2(0.0f, 0.0f), Vector2(0.2f, 0.55f), Vector2(-1.0f, 1.0f),
                         Vector2(-0.4f, 0.0f), Vector2(-1.6f, 0.2f)}) {
        // The box reaches 2.0 to each side and the longest cast is 1.6, so no cast here leaves it.
        RaycastBatch2D batch(from - Vector2(2.0f, 2.0f), from + Vector2(2.0f, 2.0f), kNotLayer2);
        for (int step = 0; step < 72; ++step) {
            // Degrees to radians; 72 steps of 5 degrees make a full turn.
            const float a = step * 5.0f * 0.017453292f;
            const Vector2 dir(std::cos(a), std::sin(a));
            for (float length : {0.0f, 0.4f, 1.6f}) {
                const RaycastHit2D want = Physics2D::Raycast(from, dir, length, kNotLayer2);
                ExpectSame(batch.Raycast(from, dir, length), want,
                           "from " + std::to_string(from.x) + "," + std::to_string(from.y) + " at " +
                               std::to_string(step * 5) + " deg, " + std::to_string(length));
                hits += want ? 1 : 0;
                ++casts;
            }
        }
    }
    // Guards against a scene where nearly everything misses and agreement proves little: 5
    // origins, 72 directions and 3 lengths make 1080 casts, so more than 360 must hit.
    EXPECT_GT(hits, casts / 3) << "the casts meet things";
    // With 1080 casts the bound is 972, which leaves room for a few ties to be handed over.
    EXPECT_GT(RaycastBatch2D::Answered() - answered, static_cast<std::uint64_t>(casts * 9 / 10))
        << "nearly all answered from the gathered colliders";
}

TEST_F(RaycastBatch2DTest, HandsOverWhatItCannotAnswerAlone) {
    struct Case {
        const char* what;
        Vector2 from, dir;
        float length;
    };
    // Two boxes meeting along y = 3.5 are hit at the same point by a cast along that seam.
    MakeStaticBox("SeamLow", {0.0f, 3.0f}, {1.0f, 1.0f});
    MakeStaticBox("SeamHigh", {0.0f, 4.0f}, {1.0f, 1.0f});
    // In the last case both boxes have their left face at x = -0.5, so the cast from x = -1.5
    // meets them both at distance 1.0, inside its length of 1.5.
    const Case cases[] = {
        {"endless", {0.0f, 0.0f}, {0.0f, 1.0f}, std::numeric_limits<float>::infinity()},
        {"no direction", {0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f},
        {"equally near", {-1.5f, 3.5f}, {1.0f, 0.0f}, 1.5f},
    };
    RaycastBatch2D batch({-3.0f, -3.0f}, {3.0f, 5.0f}, kNotLayer2);
    for (const Case& c : cases) {
        const std::uint64_t handed = RaycastBatch2D::HandedOver();
        ExpectSame(batch.Raycast(c.from, c.dir, c.length),
                   Physics2D::Raycast(c.from, c.dir, c.length, kNotLayer2), c.what);
        // Exactly one more: each of these casts is handed over once, and the reference cast beside
        // it must not move the counter.
        EXPECT_EQ(RaycastBatch2D::HandedOver(), handed + 1) << c.what;
    }

    // Beyond the box, or from an older batch, a cast still answers from the whole world.
    RaycastBatch2D older({-3.0f, -3.0f}, {3.0f, 5.0f}, kNotLayer2);
    // Gathered after the other one, which makes that one the older batch. This box ends 0.5 from
    // the origin while the casts below run for 10.
    RaycastBatch2D newer({-0.5f, -0.5f}, {0.5f, 0.5f}, kNotLayer2);
    for (const RaycastBatch2D* b : {&older, &newer}) {
        const std::uint64_t handed = RaycastBatch2D::HandedOver();
        for (Vector2 dir : {Vector2(1.0f, 0.0f), Vector2(-0.6f, 0.8f), Vector2(0.0f, -1.0f)})
            ExpectSame(b->Raycast({0.0f, 0.0f}, dir, 10.0f),
                       Physics2D::Raycast({0.0f, 0.0f}, dir, 10.0f, kNotLayer2), "beyond the box");
        // Neither leaving the box nor using an older batch counts as handing over, so the counter
        // stays where it was.
        EXPECT_EQ(RaycastBatch2D::HandedOver(), handed);
    }

    // The world moved after all, or a newer batch gathered: the casts still see the world as it is.
    SceneObject* wall = SceneObject::Create("Late");
    wall->GetTransform()->SetPosition({0.0f, -2.5f});
    // The object has no collider yet, so the cast from y = -2 down to y = -3 finds nothing.
    EXPECT_FALSE(batch.Raycast({0.0f, -2.0f}, {0.0f, -1.0f}, 1.0f));
    // The collider spans y = -2.6 to -2.4, so the same cast now meets it after 0.4, though the
    // batch was gathered before it existed.
    wall->AddComponent<BoxCollider2D>()->SetSize({4.0f, 0.2f});
    EXPECT_TRUE(batch.Raycast({0.0f, -2.0f}, {0.0f, -1.0f}, 1.0f)) << "a collider made after gathering";
    RaycastBatch2D fresh({-3.0f, -3.0f}, {3.0f, 3.0f}, kNotLayer2);
    // No simulation step follows, so the move itself has to be enough for the next casts to notice
    // it.
    wall->GetTransform()->SetPosition({0.0f, 2.5f});
    EXPECT_FALSE(fresh.Raycast({0.0f, -2.0f}, {0.0f, -1.0f}, 1.0f)) << "moved away after gathering";
    EXPECT_FALSE(batch.Raycast({0.0f, -2.0f}, {0.0f, -1.0f}, 1.0f)) << "an older batch";
}

namespace {
bool Solid(const RaycastHit2D& hit) {
    // The hit is tested first because a miss has no collider to ask; a miss therefore counts as
    // not solid.
    return hit && !hit.collider->IsTrigger();
}
} // namespace

TEST_F(RaycastBatch2DTest, ATestAnswersEquallyNearCollidersThatAgreeWithoutHandingOver) {
    // Two solid boxes meeting along y = 3.5 agree; a trigger laid on a wall does not.
    MakeStaticBox("SeamLow", {0.0f, 3.0f}, {1.0f, 1.0f});
    MakeStaticBox("SeamHigh", {0.0f, 4.0f}, {1.0f, 1.0f});
    MakeStaticBox("Plate", {0.0f, -3.0f}, {1.0f, 1.0f});
    MakeStaticBox("PlateSensor", {0.0f, -3.0f}, {1.0f, 1.0f})->GetComponent<Collider2D>()->SetIsTrigger(true);
    RaycastBatch2D batch({-3.0f, -4.0f}, {3.0f, 5.0f}, kNotLayer2);
    struct Case {
        const char* what;
        Vector2 from, dir;
        bool handedOver;
    };
    // On the seam both boxes satisfy Solid, so either one gives the same answer. Plate and
    // PlateSensor share a face at x = -0.5 but give opposite answers, so that case has to go to
    // the world cast.
    const Case cases[] = {
        {"seam of two solids", {-1.5f, 3.5f}, {1.0f, 0.0f}, false},
        {"wall under a trigger", {-1.5f, -3.0f}, {1.0f, 0.0f}, true},
        {"open", {-1.5f, 2.0f}, {-1.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        const std::uint64_t handed = RaycastBatch2D::HandedOver();
        EXPECT_EQ(batch.Test(c.from, c.dir, 1.5f, Solid),
                  Solid(Physics2D::Raycast(c.from, c.dir, 1.5f, kNotLayer2)))
            << c.what;
        EXPECT_EQ(RaycastBatch2D::HandedOver() - handed, c.handedOver ? 1u : 0u) << c.what;
    }
}

namespace {
// The Boy and triggers let a look through, as for a bee.
bool LetsThrough(Collider2D& collider) {
    // Takes a collider, not a hit, so callers must deal with a miss before calling it.
    return collider.IsTrigger() || collider.GetSceneObject()->Name() == "Boy";
}
} // namespace

TEST_F(RaycastBatch2DTest, FirstPassesAnswersWhatTheNearestWorldHitSays) {
    // A trigger laid on a wall: equally near, the two disagree.
    MakeStaticBox("Plate", {0.0f, -3.0f}, {1.0f, 1.0f});
    MakeStaticBox("PlateSensor", {0.0f, -3.0f}, {1.0f, 1.0f})->GetComponent<Collider2D>()->SetIsTrigger(true);
    int open = 0, casts = 0;
    for (Vector2 from : {Vector2(0.0f, 0.0f), Vector2(0.2f, 0.55f), Vector2(-1.0f, 1.0f),
                         Vector2(-1.6f, 0.2f), Vector2(0.9f, -0.6f), Vector2(-1.5f, -3.0f)}) {
        // Lengths 0.4 and 1.6 end inside this box, while 6.0 runs past its reach of 2.0.
        RaycastBatch2D batch(from - Vector2(2.0f, 2.0f), from + Vector2(2.0f, 2.0f), kNotLayer2);
        for (int step = 0; step < 36; ++step) {
            const float a = step * 10.0f * 0.017453292f;
            const Vector2 dir(std::cos(a), std::sin(a));
            // Short casts stay in the box; long ones look at the whole world.
            for (float length : {0.4f, 1.6f, 6.0f}) {
                const RaycastHit2D want = Physics2D::Raycast(from, dir, length, kNotLayer2);
                // A miss counts as open, and testing it first keeps the collider from being
                // dereferenced when there is none.
                const bool expected = !want || LetsThrough(*want.collider);
                EXPECT_EQ(batch.FirstPasses(from, dir, length, LetsThrough), expected)
                    << "from " << from.x << "," << from.y << " at " << step * 10 << " deg, " << length;
                open += expected ? 1 : 0;
                ++casts;
            }
        }
    }
    // Of 648 casts, more than 129 and fewer than 518 must be open, so both outcomes are well
    // represented.
    EXPECT_GT(open, casts / 5);
    EXPECT_LT(open, casts * 4 / 5);
}

TEST_F(RaycastBatch2DTest, ACrowdedWorldAnswersAlikeThroughItsGrid) {
    // A long drawn line's worth of small pieces, and a floor wider than any cell.
    for (int i = 0; i < 300; ++i) {
        const float t = static_cast<float>(i) / 300.0f;
        // Centres lie 0.04 apart in x with pieces 0.08 wide, along a wave between y = 2 and y = 6.
        auto* piece = MakeStaticBox("Piece" + std::to_string(i),
                                    {-6.0f + 12.0f * t, 4.0f + 2.0f * std::sin(11.0f * t)}, {0.08f, 0.05f});
        piece->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 70.0f * std::cos(7.0f * t)));
    }
    MakeStaticBox("Floor", {0.0f, -6.0f}, {30.0f, 0.4f});
    Physics2D::Simulate(0.02f);
    int hits = 0, casts = 0;
    for (Vector2 from :
         {Vector2(-4.0f, 4.2f), Vector2(0.0f, 3.0f), Vector2(3.3f, 5.1f), Vector2(0.0f, -5.0f)}) {
        // The 1.6 casts stay within the 1.8 reach and the 12.0 ones leave it, so both paths run
        // against the crowd.
        RaycastBatch2D batch(from - Vector2(1.8f, 1.8f), from + Vector2(1.8f, 1.8f), kNotLayer2);
        for (int step = 0; step < 48; ++step) {
            const float a = step * 7.5f * 0.017453292f;
            const Vector2 dir(std::cos(a), std::sin(a));
            for (float length : {1.6f, 12.0f}) {
                const RaycastHit2D want = Physics2D::Raycast(from, dir, length, kNotLayer2);
                const std::string what = "from " + std::to_string(from.x) + "," + std::to_string(from.y) +
                                         " at " + std::to_string(step * 7.5f) + " deg, " +
                                         std::to_string(length);
                // The same batch answers both queries, so the full hit and the yes-or-no answer
                // are held to one reference cast.
                ExpectSame(batch.Raycast(from, dir, length), want, what);
                EXPECT_EQ(batch.FirstPasses(from, dir, length, LetsThrough),
                          !want || LetsThrough(*want.collider))
                    << what;
                hits += want ? 1 : 0;
                ++casts;
            }
        }
    }
    // 4 origins, 48 directions and 2 lengths make 384 casts, so more than 128 must hit.
    EXPECT_GT(hits, casts / 3) << "the casts meet things";
}
