/*
 * Builds a small scene with a stage and a dispatcher, injects a presenter factory and lets the
 * dispatcher create a player from its template list. The factory has to be injected before
 * Dispatch is called, since it wraps the new scene object in the presenter that Dispatch returns.
 */
#include "App/Game/Dispatcher/PlayerDispatcher.h"

#include "App/Game/InGameFakes.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using App::Game::Const::kPlayerType;
using App::Game::Dispatcher::PlayerDispatcher;

namespace {
class PlayerDispatcherTest : public Tests::EngineFixture {};
} // namespace

TEST_F(PlayerDispatcherTest, PlacesThePlayerOfTheTypeAndRefusesUnknownTypes) {
    // The template brings a position and a turn of its own, so values left over from it would show
    // in the checks below.
    WriteContent("Player/Boy.json", R"({"name": "Boy", "transform": {"position": [9, 9], "rotationZ": 45}})");
    WriteContent("Players.json", R"({"name": "Players", "children": [
        {"name": "Stage", "transform": {"position": [1, 1], "rotationZ": 30}},
        {"name": "Boys", "components": [{"type": "PlayerDispatcher", "_Templates": ["Player/Boy"]}]}]})");
    Engine::SceneObject* root = Engine::Instantiate(Engine::Resources::LoadTemplate("Players"));
    ASSERT_TRUE(root);
    auto* dispatcher = root->FindChild("Boys")->GetComponent<PlayerDispatcher>();
    std::vector<kPlayerType> types;
    Engine::DI::ContainerBuilder builder;
    builder.RegisterInstance<PlayerDispatcher::Factory>([&](kPlayerType type, Engine::SceneObject* object) {
        types.push_back(type);
        return std::make_shared<Tests::InGame::FakePlayerPresenter>(object);
    });
    builder.Build()->Inject(*dispatcher);

    Engine::Transform* stage = root->FindChild("Stage")->GetTransform();
    auto player = dispatcher->Dispatch(kPlayerType::Boy, stage, {3, 4, 0});
    ASSERT_TRUE(player);
    Engine::Transform* body = player->GetBodyTransform();
    EXPECT_EQ(body->Parent(), stage);
    // This is the world position: under a stage at (1, 1) turned by 30 degrees, a local (3, 4, 0)
    // would end up elsewhere. The rotation is checked as local.
    EXPECT_EQ(body->Position(), Engine::Vector3(3, 4, 0));
    EXPECT_EQ(body->LocalRotation(), Engine::Quaternion::Identity());
    EXPECT_EQ(types, std::vector<kPlayerType>{kPlayerType::Boy});

    Tests::LogCapture errors;
    // The list holds one template, so 1 and -1 lie on either side of the only valid index, 0.
    EXPECT_FALSE(dispatcher->Dispatch(static_cast<kPlayerType>(1), stage, {}));
    EXPECT_FALSE(dispatcher->Dispatch(static_cast<kPlayerType>(-1), stage, {}));
    EXPECT_EQ(errors.Lines().size(), 2u) << "no wrap-around: an unknown type is refused with a log line";
    EXPECT_EQ(stage->ChildCount(), 1);
}
