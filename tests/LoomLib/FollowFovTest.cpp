/*
 * Checks that a camera takes over the field of view of another, fitted camera whenever that one
 * changes, and stops doing so when the following component is destroyed. The pair is loaded from
 * scene content, so the reference between the two objects is resolved the way it is for real
 * scenes.
 */
#include "LoomLib/FollowFov.h"

#include "LoomLib/CameraAdjustFieldOfView.h"

#include "Engine/Content/Template.h"
#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
using FollowFovTest = Tests::EngineFixture;
} // namespace

TEST_F(FollowFovTest, TakesEveryLaterFieldOfViewOfTheFollowedCamera) {
    // A scene as content builds it: the follower refers to the fitted camera by path.
    WriteContent("Cameras.json", R"({"name": "Cameras", "children": [
        {"name": "Main", "components": [{"type": "Camera", "orthographic": false, "fieldOfView": 60},
                                        {"type": "CameraAdjustFieldOfView"}]},
        {"name": "Overlay", "components": [{"type": "Camera", "orthographic": false, "fieldOfView": 40},
                                           {"type": "FollowFov", "_followCameraAdjustFieldOfView":
                                               {"ref": "Main", "component": "CameraAdjustFieldOfView"}}]}]})");
    Engine::SceneObject* root = Engine::Instantiate(Engine::Resources::LoadTemplate("Cameras"));
    ASSERT_NE(root, nullptr);
    auto* fit = root->GetTransform()
                    ->Find("Main")
                    ->GetSceneObject()
                    ->GetComponent<LoomLib::CameraAdjustFieldOfView>();
    Engine::SceneObject* overlay = root->GetTransform()->Find("Overlay")->GetSceneObject();
    auto* camera = overlay->GetComponent<Engine::Camera>();
    // The fitted camera's component has to exist, because the rest of the test drives everything
    // through it.
    ASSERT_NE(fit, nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f) << "the fit made on creation is not replayed";

    fit->SetFovScale(1.25f);
    // The scale multiplies the authored angle: 60 * 1.25 = 75. The overlay's own 40 plays no part.
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 75.0f);

    Engine::Object::Destroy(overlay->GetComponent<LoomLib::FollowFov>());
    // Destruction takes effect at the end of the frame, so one frame has to pass before the next
    // change. A follower still listening would then take 60 instead of staying at 75.
    Engine::Runtime::RunFrame();
    fit->SetFovScale(1.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 75.0f) << "no longer followed once the follower is gone";
}
