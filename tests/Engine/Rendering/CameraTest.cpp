/*
 * Checks how cameras map between world, screen, viewport and rays, and how the main camera and the
 * aspect ratio are chosen. Make builds a camera on a new object, and the expected pixels assume
 * the default screen of 750 x 1334 with y counted up from the bottom. Orthographic and perspective
 * cameras go through the same round trips, with and without rotation. In a screen point z is a
 * distance in world units along the camera's forward, not a pixel value.
 */
#include "Engine/Rendering/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {
class CameraTest : public Tests::EngineFixture {
protected:
    Camera* Make(const char* name, Vector3 position, Vector3 euler, bool orthographic) {
        auto* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographic(orthographic);
        return c;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
} // namespace

TEST_F(CameraTest, OrthographicScreenPointsArePixelsUpFromTheBottom) {
    Camera* c = Make("Ortho", {1, 2, -10}, {}, true);
    // The size is half the visible height, so 5 shows 10 units. The point at y = 7 below is 5
    // above the camera and lands on the top edge.
    c->SetOrthographicSize(5);
    // 750 x 1334: 10 units tall, 1334 / 10 pixels per unit.
    const float perUnit = 1334.0f / 10.0f;
    ExpectNear(c->WorldToScreenPoint({1, 2, 0}), {375, 667, 10}, 1e-3f, "centre");
    ExpectNear(c->WorldToScreenPoint({1, 7, 3}), {375, 1334, 13}, 1e-2f, "top edge");
    ExpectNear(c->WorldToScreenPoint({2, 1, 0}), {375 + perUnit, 667 - perUnit, 10}, 1e-2f, "right and down");
    EXPECT_NEAR(c->Aspect(), 750.0f / 1334.0f, 1e-6f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 position, euler;
    };
    const Case cases[] = {
        {"orthographic", true, {1, 2, -10}, {0, 0, 0}},
        {"orthographic turned", true, {-3, 0.5f, -8}, {0, 0, 30}},
        {"perspective", false, {0, 1, -10}, {0, 0, 0}},
        {"perspective tilted", false, {2, 3, -12}, {15, -20, 5}},
    };
    // Two opposite corners, the centre and a point between pixels, each at another depth, so that
    // an error in perspective scaling can't cancel out.
    const Vector3 screenPoints[] = {{0, 0, 5}, {375, 667, 10}, {750, 1334, 2}, {120.5f, 900.25f, 30}};
    for (const auto& k : cases) {
        Camera* c = Make(k.name, k.position, k.euler, k.orthographic);
        for (Vector3 s : screenPoints) {
            Vector3 world = c->ScreenToWorldPoint(s);
            // The tolerance is in pixels here, while the checks below measure world units and can
            // be tighter.
            ExpectNear(c->WorldToScreenPoint(world), s, 2e-2f, k.name);
            // z is the distance along the camera's forward.
            Transform* t = c->GetTransform();
            EXPECT_NEAR(Vector3::Dot(world - t->Position(), t->Forward()), s.z, 1e-3f) << k.name;
            Vector3 v = c->WorldToViewportPoint(world);
            ExpectNear(c->ViewportToWorldPoint(v), world, 1e-3f, k.name);
        }
        SceneObject* object = c->GetSceneObject();
        Object::Destroy(object);
    }
}

TEST_F(CameraTest, PerspectiveFrustumEdgesFollowTheFieldOfView) {
    Camera* c = Make("Persp", {0, 0, -10}, {}, false);
    c->SetFieldOfView(60);
    // The field of view is the full vertical angle, so the edge lies at half of it: 10 * tan(30°)
    // is about 5.77 units up. The horizontal edge follows from the aspect.
    float half = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    ExpectNear(c->WorldToScreenPoint({0, half, 0}), {375, 1334, 10}, 1e-2f, "top");
    ExpectNear(c->WorldToScreenPoint({-half * c->Aspect(), -half, 0}), {0, 0, 10}, 1e-2f, "bottom left");
    // Twice as far, half as far from the centre on screen.
    ExpectNear(c->WorldToScreenPoint({0, half, 10}), {375, 667 + 333.5f, 20}, 1e-2f, "farther");
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughTheScreenPoint) {
    for (bool orthographic : {true, false}) {
        Camera* c = Make("Ray", {1, -2, -10}, {10, 20, 0}, orthographic);
        for (Vector3 s : {Vector3{375, 667, 0}, Vector3{10, 1200, 0}, Vector3{700, 40, 0}}) {
            Ray ray = c->ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
            // The z passed in is 0, yet the ray must start at the near plane's depth, under the
            // same pixel.
            ExpectNear(c->WorldToScreenPoint(ray.origin), {s.x, s.y, c->NearClipPlane()}, 2e-2f, "origin");
            // Any point along the ray has to project back to the pixel it came from; 25 units out
            // is far enough to show a wrong direction.
            Vector3 along = c->WorldToScreenPoint(ray.GetPoint(25.0f));
            EXPECT_NEAR(along.x, s.x, 2e-2f) << orthographic;
            EXPECT_NEAR(along.y, s.y, 2e-2f) << orthographic;
            EXPECT_GT(along.z, c->NearClipPlane() + 1.0f);
        }
        // Orthographic rays run parallel, so even a point near the corner gives the camera's
        // forward.
        if (orthographic)
            ExpectNear(c->ScreenPointToRay({5, 5, 0}).direction, c->GetTransform()->Forward(), 1e-5f,
                       "forward");
        Object::Destroy(c->GetSceneObject());
        Runtime::RunFrame();
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* other = Make("Other", {}, {}, true);
    // An enabled camera alone is not enough: without the tag there is no main camera.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = Make("First", {}, {}, true);
    first->GetSceneObject()->SetTag("MainCamera");
    Camera* second = Make("Second", {}, {}, true);
    second->GetSceneObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Camera::AllCamerasCount(), 3);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // Deactivating the object counts like disabling the camera. Both tagged cameras are now out,
    // and the untagged one must not step in or vanish from the list.
    second->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
    Camera* c = Make("Aspect", {}, {}, true);
    Screen::SetResolution(1080, 2340);
    EXPECT_NEAR(c->Aspect(), 1080.0f / 2340.0f, 1e-6f);
    c->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(c->Aspect(), 0.5f);
    // Drops the fixed value, so the aspect is taken from the screen again: 1080 / 2340, about
    // 0.46.
    c->ResetAspect();
    EXPECT_NEAR(c->Aspect(), 1080.0f / 2340.0f, 1e-6f);
    // The resolution is set through a static call and not through the camera, so it is put back to
    // the default here.
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
}
