/*
 * Exercises DrawLine2DPresenter against a small real scene: an orthographic camera, box colliders
 * on chosen layers and tags, and a line object made from the content template. The fixture builds
 * that scene and counts the presenter's two signals. The tests turn world points into pixels, feed
 * them through TouchStart, TouchMove and TouchEnd, and compare the presenter's path with the
 * points its view received. Frames are run by hand where an effect, such as the destruction of the
 * line object, shows later than the call that causes it.
 */
#include "App/Game/Presenter/DrawLine2DPresenter.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Game/View/DrawLine2DView.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using App::Game::Presenter::DrawLine2DPresenter;
using App::Game::View::DrawLine2DView;
using Engine::Vector3;

namespace {

// A camera at z = -10 looking along +z at a drawing surface in the plane z = 0, with colliders that
// must not count in front of and behind it. Shipped content: the real line template and layers.
class DrawLine2DPresenterTest : public Tests::EngineFixture {
protected:
    // Order matters: the content path is set and the resource cache dropped before the layers are
    // reloaded and the template is loaded, so both come from the shipped content and not from what
    // an earlier test left behind.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        Engine::Resources::ClearCache();
        Engine::LayerMask::Reload();
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();

        auto* cameraObject = Engine::SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition(Vector3(0, 0, -10));
        _camera = cameraObject->AddComponent<Engine::Camera>();
        // With an orthographic, unrotated camera the rays run parallel to z, so a hit has the same
        // x and y as the projected world point, whatever its depth. The tests rely on that even
        // for the box at z = 15.
        _camera->SetOrthographic(true);
        _camera->SetOrthographicSize(5);

        const int touchable = Engine::LayerMask::NameToLayer("Touchable");
        ASSERT_EQ(touchable, 8);
        // Centred on the origin, so it spans x from -2.8 to 2.8 and y from -3 to 3. The boxes
        // centred at y = 4 and y = -4 lie outside that range, so a ray aimed at them cannot hit
        // the surface instead.
        Box("Surface", "Touchable", touchable, {0, 0, 0}, {5.6f, 6, 0});
        // Another layer in front of the surface: neither blocks nor counts.
        Box("Wall", "Touchable", 0, {-1, 0, -5}, {1, 1, 0.1f});
        Box("OtherLayerOnly", "Touchable", 0, {0, 4, 0}, {2, 1, 0});
        // The drawing layer with another tag, in front of the surface.
        Box("Ground", "Ground", touchable, {1.5f, 0, -1}, {1, 1, 0});
        // Out of the rays' reach (35 units from the camera) and within it (25 units).
        Box("Far", "Touchable", touchable, {-1.5f, -4, 25}, {2, 1, 0});
        Box("Near", "Touchable", touchable, {1.5f, -4, 15}, {2, 1, 0});

        _line = Engine::Instantiate(Engine::Resources::LoadTemplate("Line/DrawLine"));
        ASSERT_TRUE(_line);
        _view = _line->GetComponent<DrawLine2DView>();
        ASSERT_TRUE(_view);
        _presenter = std::make_unique<DrawLine2DPresenter>(*_view);
        _presenter->ObservableAddPoint().Subscribe([this](auto) { ++_addSignals; });
        _presenter->ObservableDone().Subscribe([this](auto) { ++_doneSignals; });
    }
    void TearDown() override {
        // The presenter was built on a view that belongs to the scene, so it goes before the
        // engine fixture is torn down.
        _presenter.reset();
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        EngineFixture::TearDown();
    }

    void Box(const char* name, const char* tag, int layer, Vector3 center, Vector3 size) {
        auto* o = Engine::SceneObject::Create(name);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition(center);
        o->AddComponent<Engine::BoxCollider>()->SetSize(size);
    }
    // The screen position (pixels) that shows the world point (x, y).
    Vector3 Screen(float x, float y) const { return _camera->WorldToScreenPoint(Vector3(x, y, 0)); }

    Engine::Camera* _camera = nullptr;
    Engine::SceneObject* _line = nullptr;
    DrawLine2DView* _view = nullptr;
    std::unique_ptr<DrawLine2DPresenter> _presenter;
    int _addSignals = 0;
    int _doneSignals = 0;
};

} // namespace

TEST_F(DrawLine2DPresenterTest, TouchDownStartsOnlyOnATouchableSurfaceWithinReach) {
    struct Case {
        const char* what;
        float x, y;
        bool accepted;
        float hitZ;
    };
    const Case cases[] = {
        {"open surface", 0.5f, 0.5f, true, 0},
        {"behind a collider of another layer", -1, 0, true, 0},
        {"collider of another layer alone", 0, 4, false, 0},
        {"drawing layer with another tag, in front of the surface", 1.5f, 0, false, 0},
        {"surface beyond 30 units", -1.5f, -4, false, 0},
        {"surface within 30 units", 1.5f, -4, true, 15},
        {"nothing at all", 2.5f, 4.7f, false, 0},
    };
    // All rows share one presenter, so they also check that a new touch replaces the path of the
    // one before: a refused touch after an accepted one must leave no points, and a second
    // accepted one must leave one, not two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _addSignals = 0;
        EXPECT_EQ(_presenter->TouchStart(Screen(c.x, c.y)), c.accepted);
        const auto path = _presenter->GetPath();
        ASSERT_EQ(path.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(_addSignals, c.accepted ? 1 : 0);
        if (!c.accepted) continue;
        EXPECT_NEAR(path[0].x, c.x, 1e-4f);
        EXPECT_NEAR(path[0].y, c.y, 1e-4f);
        EXPECT_NEAR(path[0].z, c.hitZ, 1e-4f) << "the hit point keeps the surface's z";
        EXPECT_EQ(_view->Points().back(), path[0]) << "accepted points reach the view";
    }
}

TEST_F(DrawLine2DPresenterTest, MovesAddOnlyTouchablePointsFarEnoughFromTheLast) {
    ASSERT_TRUE(_presenter->TouchStart(Screen(0, 0)));
    struct Case {
        const char* what;
        float x, y;
        bool added;
    };
    // Distance is measured from the last accepted point, at first the origin: 0.0316 squared is
    // 0.00099856, just under the limit, and 0.0317 squared is 0.00100489, just over it. The rows
    // run in order on one line, and the refused ones must leave the path as it was.
    const Case cases[] = {
        {"squared distance just below 0.001", 0.0316f, 0, false},
        {"squared distance just above 0.001", 0.0317f, 0, true},
        {"drawing layer with another tag", 1.5f, 0, false},
        {"off every collider", 2.5f, 4.7f, false},
        {"collider of another layer alone", 0, 4, false},
        {"back on the surface: bridges the gap", 0.6f, 2, true},
    };
    // Starts at 1 for the point from TouchStart and ends at 3, after the two rows marked as added.
    std::size_t expected = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _addSignals = 0;
        EXPECT_TRUE(_presenter->TouchMove(Screen(c.x, c.y))) << "ordinary moves return true";
        expected += c.added ? 1 : 0;
        ASSERT_EQ(_presenter->GetPath().size(), expected);
        EXPECT_EQ(_view->Points().size(), expected);
        EXPECT_EQ(_addSignals, c.added ? 1 : 0);
        if (c.added) {
            EXPECT_NEAR(_presenter->GetPath().back().x, c.x, 1e-4f);
        }
    }
    EXPECT_TRUE(_presenter->HasLine());
}

TEST_F(DrawLine2DPresenterTest, ATapLeavesNoLineObject) {
    // A Ref turns false once its object is destroyed, which the raw pointer could not show.
    Engine::Ref<Engine::SceneObject> line(_line);
    ASSERT_TRUE(_presenter->TouchStart(Screen(0, 0)));
    EXPECT_TRUE(_presenter->TouchMove(Screen(0.01f, 0))) << "too close: not a second point";
    EXPECT_FALSE(_presenter->HasLine());
    EXPECT_FALSE(_presenter->TouchEnd(Screen(1, 1)));
    EXPECT_EQ(_doneSignals, 0);
    Engine::Runtime::RunFrame();
    EXPECT_FALSE(line) << "the line object is destroyed";
    EXPECT_EQ(_presenter->Body(), nullptr);
    _presenter->Dispose(); // the game presenter may dispose again: harmless
}

TEST_F(DrawLine2DPresenterTest, TwoPointsFinishTheLineAndTheTouchUpIsNeverAPoint) {
    ASSERT_TRUE(_presenter->TouchStart(Screen(-1, 1)));
    ASSERT_TRUE(_presenter->TouchMove(Screen(1, 1)));
    ASSERT_TRUE(_presenter->HasLine());
    EXPECT_EQ(_presenter->Body(), _line->GetTransform());

    // The release point is on the surface and about 3 units from the last point, so it would pass
    // as a move. The path staying at 2 shows that TouchEnd adds nothing.
    EXPECT_TRUE(_presenter->TouchEnd(Screen(0.5f, -2))) << "ends on the surface, away from the last point";
    EXPECT_EQ(_doneSignals, 1);
    EXPECT_EQ(_presenter->GetPath().size(), 2u);
    EXPECT_EQ(_view->Points().size(), 2u);
    ASSERT_TRUE(_view->Rigidbody()) << "the view has turned the line into a body";
    Engine::Runtime::RunFrames(2);
    EXPECT_TRUE(Engine::Ref<Engine::SceneObject>(_line)) << "a finished line stays";
}

TEST_F(DrawLine2DPresenterTest, HostileTouchPositionsNeverGiveAPointOffTheSurface) {
    // Whatever the device reports, a line's points are hits on the drawing surface (5.6 x 6 at the
    // origin), so the colliders built from them stay within the bounds content is held to.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Huge finite values, infinities and NaN, alone and mixed with an ordinary coordinate. 3e38 is
    // close to the largest float, about 3.4e38, so even doubling it overflows to infinity.
    const Vector3 touches[] = {{1e30f, 1e30f, 0}, {-1e30f, 5, 0}, {inf, 0, 0},           {0, -inf, 0},
                               {nan, nan, 0},     {nan, 10, 0},   {3e38f, -3e38f, 1e30f}};
    ASSERT_TRUE(_presenter->TouchStart(Screen(0, 0)));
    for (const auto& t : touches) {
        _presenter->TouchMove(t);
        _presenter->TouchMove(Screen(0.5f, 0.5f)); // a real point between the hostile ones
        _presenter->TouchMove(Screen(-0.5f, -0.5f));
    }
    for (const auto& t : touches)
        EXPECT_FALSE(_presenter->TouchStart(t)) << t.x << ", " << t.y;
    // A refused start leaves no point, so a new accepted one is needed here. The odd moves then
    // come in an unbroken run, and the real move to (1, 1) after them gives the line its second
    // point.
    ASSERT_TRUE(_presenter->TouchStart(Screen(0, 0)));
    for (const auto& t : touches)
        _presenter->TouchMove(t);
    _presenter->TouchMove(Screen(1, 1));
    ASSERT_TRUE(_presenter->HasLine());
    for (const auto& p : _view->Points()) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // Half of 5.6 and half of 6 are the surface's edges, with a little room for float
        // rounding.
        EXPECT_LE(std::fabs(p.x), 2.8f + 1e-4f);
        EXPECT_LE(std::fabs(p.y), 3.0f + 1e-4f);
    }
    EXPECT_TRUE(_presenter->TouchEnd(Screen(1, 1)));
    Engine::Runtime::RunFrames(3);
    EXPECT_TRUE(_view->Rigidbody());
}
