/*
 * Builds a camera object from JSON and checks that its orthographic size is the authored size
 * times the play settings' camera scale. The scale first shows after a frame has run, and a later
 * change shows at once without another frame. A shake must move the object and then leave it
 * exactly where it began.
 */
#include "App/Game/View/GameCameraView.h"

#include "App/Game/PlayFixture.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <gtest/gtest.h>

namespace {
class GameCameraViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(GameCameraViewTest, OrthographicSizeFollowsTheCameraScaleAndShakeReturnsHome) {
    // Set before the object exists, so the view has to read the current scale when it starts
    // rather than wait for a change.
    Playing().SetCameraScale(1.2f);
    WriteContent("GameCamera.json", R"({"name": "GameCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographicSize": 8}, {"type": "CameraAdjustFieldOfView"},
                       {"type": "GameCameraView", "_fovAdjuster": "."}]})");
    Engine::SceneObject* object = Build("GameCamera");
    ASSERT_TRUE(object);
    auto* camera = object->GetComponent<Engine::Camera>();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8.0f)
        << "the design screen needs no fit; the scale waits for Start";
    Engine::Runtime::RunFrame();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8.0f * 1.2f);
    Playing().SetCameraScale(0.5f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 4.0f);

    // The first check, at 0.2 s, falls inside the 0.3 s shake; the second, at 0.6 s, falls well
    // after it.
    object->GetComponent<App::Game::View::GameCameraView>()->Shake(0.3f);
    Engine::Runtime::RunSeconds(0.2f);
    EXPECT_NE(object->GetTransform()->Position(), Engine::Vector3(0, 0, -10));
    Engine::Runtime::RunSeconds(0.4f);
    EXPECT_EQ(object->GetTransform()->Position(), Engine::Vector3(0, 0, -10));
}
