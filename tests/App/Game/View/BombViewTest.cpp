/*
 * Plays a whole bomb hit with real physics: a bomb held above the player is released by the
 * stage's PlayStart, falls, and reports a hit through the player's body. The presenters for stage
 * and player are built by hand around the instantiated objects. The test listens to the same hit
 * event as the player presenter, to see the state at the moment of contact rather than after the
 * run.
 */
#include "App/Game/View/BombView.h"

#include "App/Game/PlayFixture.h"
#include "App/Game/Presenter/PlayerPresenter.h"
#include "App/Game/Presenter/StagePresenter.h"
#include "App/Game/View/IPlayerHitDetectView.h"
#include "App/Game/View/StageView.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using App::Game::Const::CollisionHitData;
using App::Game::Presenter::PlayerPresenter;
using App::Game::Presenter::StagePresenter;

namespace {
class BombViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(BombViewTest, ABombFallingOnThePlayerExplodesWhereItTouchedAndKillsIt) {
    // Has to come before the "Player/Boy" template is loaded further down.
    WritePlayer();
    // The bomb's collider sits on its visible body, so hiding the body ends its contacts.
    WriteContent("Stage/Stage1.json",
                 R"({"name": "Stage1", "components": [{"type": "StageView"}], "children": [
        {"name": "Start", "components": [{"type": "PlayerPositionView"}]},
        {"name": "Bomb", "tag": "Trap", "transform": {"position": [0.2, 2.5]},
         "components": [{"type": "Rigidbody2D"},
                        {"type": "BombView", "_bodyObject": "Bomb/Body", "_rigidbody": "Bomb",
                         "_particles": ["Bomb/Burst", "Bomb/Sparks"]}],
         "children": [{"name": "Body", "components": [{"type": "CircleCollider2D", "radius": 0.4}]},
                      {"name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
                      {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}]})");
    Engine::SceneObject* stage = Build("Stage/Stage1");
    ASSERT_TRUE(stage);
    StagePresenter stagePresenter(*stage->GetComponent<App::Game::View::StageView>());
    Engine::SceneObject* boy =
        Engine::Instantiate(*Engine::Resources::LoadTemplate("Player/Boy"), stage->GetTransform());
    ASSERT_TRUE(boy);
    // Must be built before the test subscribes to the hits, since the order of subscription
    // decides who hears a hit first.
    PlayerPresenter player(boy);
    int deaths = 0;
    player.ObservableOnDead().Subscribe([&] { ++deaths; });
    // Heard after the presenter, which subscribed first: the bomb has reacted by then.
    std::optional<CollisionHitData> firstHit;
    // Positions are copied at the first hit, because later frames could move the bomb and its
    // particles on from where it touched.
    std::vector<Engine::Vector3> particlesAtHit;
    boy->FindChild("Body")
        ->GetComponent<App::Game::View::IPlayerHitDetectView>()
        ->ObservableOnHit()
        .Subscribe([&](const CollisionHitData& hit) {
            if (firstHit) return;
            firstHit = hit;
            for (const char* name : {"Bomb/Burst", "Bomb/Sparks"})
                particlesAtHit.push_back(stage->FindChild(name)->GetTransform()->Position());
        });

    // The bomb's circle starts with its lowest point at 2.5 - 0.4 = 2.1. Half a second without a
    // hit, followed by one soon after PlayStart, shows that it was held there.
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_FALSE(firstHit) << "the bomb waits for play to start";
    stagePresenter.PlayStart();
    Engine::Runtime::RunSeconds(1.5f);

    ASSERT_TRUE(firstHit);
    Engine::SceneObject* bomb = stage->FindChild("Bomb");
    EXPECT_EQ(firstHit->HitObject.Get(), bomb) << "the body's object, not the collider's child";
    // The list is compared whole and in order, so a sound played twice by a second contact would
    // fail as well.
    EXPECT_EQ(Played(), (std::vector<std::string>{"Explosion", "BoyDead"}));
    for (const char* name : {"Burst", "Sparks"})
        EXPECT_TRUE(bomb->FindChild(name)->GetComponent<Engine::ParticleSystem>()->IsPlaying()) << name;
    // Builds a vector of two copies of the hit point: both particle objects must have been moved
    // exactly there.
    EXPECT_EQ(particlesAtHit, (std::vector<Engine::Vector3>(2, firstHit->HitPoint)));
    EXPECT_NEAR(firstHit->HitPoint.y, 0.5f, 0.05f) << "on top of the player's ball";
    EXPECT_FALSE(bomb->FindChild("Body")->ActiveSelf());
    EXPECT_NE(stage->FindChild("Fire"), nullptr) << "the player's explosion particles";
    // Exactly one death, even though the run goes on after the first contact.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(player.Status(), PlayerPresenter::kStatus::Dead);
}
