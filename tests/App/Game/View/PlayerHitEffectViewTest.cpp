/*
 * Plays the hit effects and then the death of a player for a mix of explosion and blood, and
 * checks what is left in the scene. The effects must be playing at the given point, as children of
 * the topmost object. The face must be the charred one, so the effects combine both causes while
 * the face settles on one.
 */
#include "App/Game/View/PlayerHitEffectView.h"

#include "App/Game/PlayFixture.h"
#include "App/Game/View/PlayerDead2DView.h"
#include "App/Game/View/PlayerFaceView.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using App::Game::Const::kDeadType;
using App::Game::Const::kPlayerFace;
using namespace App::Game::View;

namespace {
class PlayerHitEffectViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(PlayerHitEffectViewTest, ExplosionWithBloodShowsBothSetsAtThePointAndChars) {
    WritePlayer();
    // The player is nested in a stage so that the topmost object differs from the player's own
    // root.
    WriteContent("Stage.json", R"({"name": "Stage", "children": [{"template": "Player/Boy"}]})");
    Engine::SceneObject* stage = Build("Stage");
    ASSERT_TRUE(stage);
    Engine::SceneObject* body = stage->FindChild("Boy/Body");
    const kDeadType deadType = kDeadType::Explosion | kDeadType::Blood;
    // 12 is 8 plus 4, two separate bits, so each cause can still be read from the mix.
    ASSERT_EQ(static_cast<int>(deadType), 12);
    const Engine::Vector3 point{1.25f, -0.5f, 0.0f};

    body->GetComponent<PlayerHitEffectView>()->Execute(nullptr, point, deadType);
    body->GetComponent<PlayerDead2DView>()->Execute(deadType);

    // Blood before explosion, under the topmost object so they outlive the player.
    std::vector<std::string> effects;
    for (auto& child : stage->Children()) {
        auto* particles = child->GetComponent<Engine::ParticleSystem>();
        // The player is a child of the stage too and has no particle system on its root, so it is
        // passed over.
        if (!particles) continue;
        effects.push_back(child->Name());
        EXPECT_TRUE(particles->IsPlaying()) << child->Name();
        EXPECT_EQ(child->GetTransform()->Position(), point) << child->Name();
    }
    // The names are gathered in child order, so this checks the order of the effects as well as
    // their presence.
    EXPECT_EQ(effects, (std::vector<std::string>{"Blood", "Drops", "Fire"}));
    EXPECT_EQ(body->FindChild("Face")->GetComponent<PlayerFaceView>()->CurFaceType(), kPlayerFace::Charred);
    EXPECT_TRUE(body->FindChild("Face/Charred")->ActiveSelf());
}
