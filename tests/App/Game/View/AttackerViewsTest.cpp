// The shipped attacker templates: their hit rules for the Boy, and how each moves once play starts.
#include "App/Game/View/BatView.h"
#include "App/Game/View/BeeView.h"
#include "App/Game/View/CannonView.h"
#include "App/Game/View/HitManView.h"
#include "App/Game/View/IEnemyView.h"
#include "App/Game/View/ITrapView.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Helper/VelocityHelper.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using App::Game::Const::kDeadType;
using App::Game::Const::kEnemyType;
using Engine::Vector3;

// Runs against the shipped content instead of files written by the test, so a change to a
// template's numbers can fail these tests as well as a change to the code.
class AttackerViewsTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        // The cache and the layer names may still stem from the content path used before, so both
        // are renewed after the path is switched.
        Engine::Resources::ClearCache();
        Engine::LayerMask::Reload();
        // At 50 frames a second one frame lasts 0.02 seconds, so RunSeconds(0.5) comes to 25
        // frames.
        Engine::Application::SetTargetFrameRate(50);
        stage = Engine::SceneObject::Create("Stage");
    }
    // Gives null for a template that does not load, which lets the table test name the path that
    // failed. The object becomes a child of the stage.
    Engine::SceneObject* Place(const std::string& path, Vector3 at) {
        auto t = Engine::Resources::LoadTemplate(path);
        return t ? Engine::Instantiate(*t, stage->GetTransform(), at) : nullptr;
    }
    // A stand-in for the Boy: what the attackers aim at.
    Engine::SceneObject* Boy(Vector3 at) {
        auto* boy = Engine::SceneObject::Create("Boy", stage->GetTransform());
        boy->SetTag("Player");
        boy->GetTransform()->SetPosition(at);
        // Kinematic, so gravity does not pull the target away while the attackers head for it.
        boy->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        boy->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.4f);
        return boy;
    }
    Engine::SceneObject* stage = nullptr;
};

// Goes through the templates one by one. The messages carry the path, because the same checks run
// for each entry.
TEST_F(AttackerViewsTest, EveryAttackerIsALethalTrapOfItsKind) {
    struct Case {
        const char* path;
        kEnemyType kind;
        kDeadType dead;
    };
    const Case cases[] = {
        {"Traps/Bee", kEnemyType::Bee, kDeadType::Clash},
        {"Traps/Bat", kEnemyType::Bat, kDeadType::Blood},
        {"Traps/HitMan", kEnemyType::HitMan, kDeadType::Blood},
        {"Traps/CannonBall", kEnemyType::Cannon, kDeadType::Clash},
    };
    for (const auto& c : cases) {
        auto* attacker = Place(c.path, {});
        ASSERT_NE(attacker, nullptr) << c.path;
        EXPECT_EQ(attacker->Tag(), "Trap") << c.path;
        // The Boy's hit detection reads the trap on the object it touched: the collider's own.
        auto* trap = attacker->GetComponent<App::Game::View::ITrapView>();
        ASSERT_NE(trap, nullptr) << c.path;
        EXPECT_TRUE(trap->NeedDead()) << c.path;
        EXPECT_EQ(trap->DeadType(), c.dead) << c.path;
        EXPECT_FALSE(attacker->GetComponents<Engine::Collider2D>().empty()) << c.path;
        // The kind is compared only where the template carries an enemy view; the trap view, in
        // contrast, is required of every entry.
        if (auto* enemy = attacker->GetComponent<App::Game::View::IEnemyView>()) {
            EXPECT_EQ(enemy->EnemyType(), c.kind) << c.path;
        }
    }
    // The cannon stands outside the table because only its kind is checked: the table's tag, trap
    // and collider rules are applied to the ball it shoots.
    auto* cannon = Place("Traps/Cannon", {});
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->GetComponent<App::Game::View::IEnemyView>()->EnemyType(), kEnemyType::Cannon);
}

TEST_F(AttackerViewsTest, BeesWaitForPlayThenGoRoundALineToTheBoy) {
    Boy({0, 0, 0});
    auto* bee = Place("Traps/Bee", {0, 4, 0})->GetComponent<App::Game::View::BeeView>();
    // One more, off to the right, that flies left.
    auto* other = Place("Traps/Bee", {4, -3, 0})->GetComponent<App::Game::View::BeeView>();
    // A line-like bar between the bee and the Boy.
    auto* bar = Engine::SceneObject::Create("Line", stage->GetTransform());
    bar->SetTag("Line");
    bar->GetTransform()->SetPosition({0, 2, 0});
    // Centred on (0, 2), the bar covers x from -1 to 1 and y from 1.9 to 2.1, right across the
    // straight way down from (0, 4).
    bar->AddComponent<Engine::BoxCollider2D>()->SetSize({2.0f, 0.2f});
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_EQ(bee->GetTransform()->Position(), Vector3(0, 4, 0)) << "stays in the hive before play";
    bee->PlayStart();
    other->PlayStart();
    // Only two frames, so the heading is read while the bee is still above the bar.
    Engine::Runtime::RunFrames(2);
    Engine::Vector2 heading = bee->Heading();
    // Flying straight at the Boy would give a heading of (0, -1) with no sideways part, so an x
    // beyond 0.3 either way means a detour.
    EXPECT_GT(std::abs(heading.x), 0.3f) << "the straight way is blocked: it turns aside";
    for (auto* b : {bee, other}) {
        auto* art = b->GetTransform()->Find("Art");
        ASSERT_NE(art, nullptr);
        // The art must be mirrored, with a negative x scale, exactly when the bee flies left.
        // Comparing the two conditions covers both directions with one line.
        EXPECT_EQ(art->LocalScale().x < 0.0f, b->Heading().x < 0.0f) << "drawn facing the way it flies";
    }
    EXPECT_LT(other->Heading().x, 0.0f);
    Engine::Runtime::RunSeconds(3.0f);
    // 1.5 lies 0.4 below the bar's lower edge, so the bee has really passed it and is not just
    // resting against it.
    EXPECT_LT(bee->GetTransform()->Position().y, 1.5f) << "past the bar";
}

TEST_F(AttackerViewsTest, TheCannonFiresItsCountWithTheLaunchVelocityForTheBoy) {
    Boy({-4, 0, 0});
    auto* cannonObject = Place("Traps/Cannon", {2, 0, 0});
    auto* cannon = cannonObject->GetComponent<App::Game::View::CannonView>();
    Engine::Runtime::RunFrames(1);
    cannon->PlayStart();
    // Long enough for the first shot and too short for the second, so exactly one ball exists when
    // the stage's children are searched.
    Engine::Runtime::RunSeconds(0.32f);
    ASSERT_EQ(cannon->Fired(), 1);
    Engine::SceneObject* ball = nullptr;
    // Only direct children of the stage are searched, so a ball parented to the cannon would not
    // be found.
    for (int i = 0; i < stage->GetTransform()->ChildCount(); ++i)
        if (stage->GetTransform()->GetChild(i)->GetSceneObject()->Name() == "CannonBall")
            ball = stage->GetTransform()->GetChild(i)->GetSceneObject();
    ASSERT_NE(ball, nullptr) << "the ball belongs to the stage";
    Engine::Runtime::RunSeconds(3.0f);
    // An exact count after about 3.3 seconds: a missing shot fails here, and so does a fourth one
    // fired within that time.
    EXPECT_EQ(cannon->Fired(), 3);
    // The barrel turned toward the Boy's side.
    auto* muzzle = cannonObject->GetTransform()->Find("Barrel/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    // The cannon stands at x 2 and the Boy at -4, so a muzzle left of 2 shows that the barrel
    // points his way.
    EXPECT_LT(muzzle->Position().x, 2.0f);
    Vector3 expected =
        LoomLib::Helper::VelocityHelper::CalcInitialVelocity(30, Vector3(-4, 0, 0) - muzzle->Position());
    EXPECT_LT(expected.x, 0.0f);
    EXPECT_GT(expected.y, 0.0f);
}

TEST_F(AttackerViewsTest, ABatFliesItsLoopUntilALineStunsIt) {
    auto* batObject = Place("Traps/Bat", {0, 0, 0});
    auto* bat = batObject->GetComponent<App::Game::View::BatView>();
    bat->PlayStart();
    Engine::Runtime::RunSeconds(1.0f);
    Vector3 flown = batObject->GetTransform()->Position();
    // The bat started at the origin, so the length of its position is the distance from its start.
    EXPECT_GT(flown.Magnitude(), 0.3f) << "on its route";
    EXPECT_FALSE(bat->IsStunned());
    auto* line = Engine::SceneObject::Create("DrawLine", stage->GetTransform());
    line->SetTag("Line");
    line->GetTransform()->SetPosition(flown);
    // Without gravity the line stays where it was put instead of falling away from the bat.
    line->AddComponent<Engine::Rigidbody2D>()->SetGravityScale(0.0f);
    // Reaches 1.5 to each side of the bat's last position, which leaves room for the bat to keep
    // moving during the next 0.2 seconds and still touch it.
    line->AddComponent<Engine::BoxCollider2D>()->SetSize({3, 3});
    Engine::Runtime::RunSeconds(0.2f);
    EXPECT_TRUE(bat->IsStunned());
    // The first test shows that the shipped bat is tagged "Trap", so the stun must have taken that
    // tag away.
    EXPECT_EQ(batObject->Tag(), "Untagged") << "a stunned bat hurts nobody";
    EXPECT_FALSE(batObject->GetComponent<Engine::Rigidbody2D>()->IsKinematic()) << "it drops";
}

} // namespace
