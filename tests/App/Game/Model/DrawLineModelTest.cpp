/*
 * Checks how a screen point is turned into a point on the drawing surface, and when that point
 * counts as an obstacle. The surface is a 3D box collider picked by layer, while obstacles are 2D
 * colliders filtered by tag. Each test makes its model from the fixture's camera, or from none,
 * and positions are converted to screen points by that same camera.
 */
#include "App/Game/Model/DrawLineModel.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using App::Game::Model::DrawLineModel;
using Engine::Vector3;

namespace {
class DrawLineModelTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* o = Engine::SceneObject::Create("Camera");
        // The camera stands at z = -10, in front of the surface that the first test puts at z = 2.
        o->GetTransform()->SetPosition(Vector3(0, 0, -10));
        _camera = o->AddComponent<Engine::Camera>();
    }
    Engine::Camera* _camera = nullptr;
};
} // namespace

TEST_F(DrawLineModelTest, AHitGivesThePointAndTagAndAMissClearsTheOutputs) {
    auto* surface = Engine::SceneObject::Create("Surface");
    surface->SetTag("Touchable");
    surface->SetLayer(3);
    surface->GetTransform()->SetPosition(Vector3(0, 0, 2));
    surface->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(2, 2, 0));
    // The mask 1 << 3 selects layer 3, the one the surface was just given.
    DrawLineModel model(_camera, 30, 1 << 3, {});

    // The outputs start with values that differ from the expected ones, so an output left
    // unwritten would fail.
    Vector3 hit(9, 9, 9);
    std::string tag = "old";
    bool isObstacle = true;
    ASSERT_TRUE(
        model.DetectHitPoint(_camera->WorldToScreenPoint(Vector3(0.5f, -0.25f, 2)), hit, tag, isObstacle));
    EXPECT_EQ(hit, Vector3(0.5f, -0.25f, 2));
    EXPECT_EQ(tag, "Touchable");
    EXPECT_FALSE(isObstacle);

    hit = Vector3(9, 9, 9);
    tag = "old";
    isObstacle = true;
    // The surface is 2 by 2 around the origin and reaches only to 1, so (3, 3) is beside it.
    EXPECT_FALSE(model.DetectHitPoint(_camera->WorldToScreenPoint(Vector3(3, 3, 2)), hit, tag, isObstacle));
    EXPECT_EQ(hit, Vector3::Zero());
    EXPECT_EQ(tag, "");
    EXPECT_FALSE(isObstacle);

    // Over a 2D body the hit is an obstacle, unless its tag is ignored.
    auto* rock = Engine::SceneObject::Create("Rock");
    rock->SetTag("Ground");
    rock->GetTransform()->SetPosition(Vector3(0.5f, 0.5f, 0));
    // The rock covers 0.3 to 0.7 in x and y: the point (0.5, 0.5) is over it and (-0.5, 0.5) is
    // not.
    rock->AddComponent<Engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    for (auto [ignored, expected] : {std::pair{std::vector<std::string>{}, true}, {{"Ground"}, false}}) {
        DrawLineModel withRock(_camera, 30, 1 << 3, ignored);
        // Starting from the opposite value shows that the call sets the flag in both cases.
        isObstacle = !expected;
        ASSERT_TRUE(withRock.DetectHitPoint(_camera->WorldToScreenPoint(Vector3(0.5f, 0.5f, 2)), hit, tag,
                                            isObstacle));
        EXPECT_EQ(isObstacle, expected);
        ASSERT_TRUE(withRock.DetectHitPoint(_camera->WorldToScreenPoint(Vector3(-0.5f, 0.5f, 2)), hit, tag,
                                            isObstacle));
        EXPECT_FALSE(isObstacle) << "beside it";
    }

    // The inverted mask takes every layer but 3, so the surface is passed over although the point
    // lies on it.
    DrawLineModel otherLayers(_camera, 30, ~(1 << 3), {});
    EXPECT_FALSE(
        otherLayers.DetectHitPoint(_camera->WorldToScreenPoint(Vector3(0, 0, 2)), hit, tag, isObstacle));
}

TEST_F(DrawLineModelTest, WithoutACameraNothingIsHitAndTheReasonIsLogged) {
    Tests::LogCapture errors;
    DrawLineModel model(nullptr, 30, -1, {});
    // The one line comes from the constructor, before anything is queried.
    ASSERT_EQ(errors.Lines().size(), 1u);
    Vector3 hit;
    std::string tag;
    bool isObstacle = false;
    EXPECT_FALSE(model.DetectHitPoint(Vector3(10, 10, 0), hit, tag, isObstacle));
    EXPECT_FALSE(model.HitTestAnything2D(Vector3::Zero()));
}

TEST_F(DrawLineModelTest, HitTestAnything2DSkipsIgnoredTags) {
    auto* trap = Engine::SceneObject::Create("Trap");
    trap->SetTag("Trap");
    trap->AddComponent<Engine::BoxCollider2D>()->SetSize(Engine::Vector2(1, 1));
    // The box reaches 0.5 from the origin on each side, so (0.2, 0.2) is inside and (2, 2) is
    // outside.
    EXPECT_TRUE(DrawLineModel(_camera, 30, -1, {}).HitTestAnything2D(Vector3(0.2f, 0.2f, 0)));
    EXPECT_FALSE(DrawLineModel(_camera, 30, -1, {"Line", "Trap"}).HitTestAnything2D(Vector3(0.2f, 0.2f, 0)));
    EXPECT_FALSE(DrawLineModel(_camera, 30, -1, {}).HitTestAnything2D(Vector3(2, 2, 0)));
}
