/*
 * Checks that two wall objects are kept on the left and right edges of what a camera sees. The
 * edge lies at the orthographic size times the aspect from the camera's centre, and the walls move
 * there when a frame runs. A change of camera size must show after the next frame.
 */
#include "App/Game/View/PlayerWallView.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
class PlayerWallViewTest : public Tests::EngineFixture {};
} // namespace

TEST_F(PlayerWallViewTest, WallsStandOnTheScreenEdgesOfTheCamera) {
    WriteContent("Walls.json", R"({"name": "Walls", "children": [
        {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5, "aspect": 0.5}]},
        {"name": "Left", "transform": {"position": [-9, 3, 1]}},
        {"name": "Right", "transform": {"position": [9, -2, 0]}},
        {"name": "Follow", "components": [{"type": "PlayerWallView", "_followCamera": "Camera",
                                           "_leftWallTransform": "Left", "_rightWallTransform": "Right"}]}]})");
    Engine::SceneObject* walls = Engine::Instantiate(Engine::Resources::LoadTemplate("Walls"));
    ASSERT_TRUE(walls);
    Engine::Runtime::RunFrame();
    // The camera is at x 0 and sees 5 times 0.5, or 2.5, to each side. Only x is replaced: the
    // authored y and z of both walls stay.
    EXPECT_EQ(walls->FindChild("Left")->GetTransform()->Position(), Engine::Vector3(-2.5f, 3, 1));
    EXPECT_EQ(walls->FindChild("Right")->GetTransform()->Position(), Engine::Vector3(2.5f, -2, 0));

    // The half width becomes 8 times 0.5, or 4.
    walls->FindChild("Camera")->GetComponent<Engine::Camera>()->SetOrthographicSize(8);
    Engine::Runtime::RunFrame();
    EXPECT_EQ(walls->FindChild("Right")->GetTransform()->Position(), Engine::Vector3(4, -2, 0))
        << "every frame";
}
