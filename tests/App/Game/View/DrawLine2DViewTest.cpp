/*
 * Covers the life of a drawn line: points are added one by one and grow a mesh, then DrawEnd turns
 * the result into colliders and a rigid body. Most tests use a small line template with easy
 * numbers, and the last one drops the shipped line onto a ground. The friction type comes from the
 * PlayingDataManager singleton, which is reset around each test and has to be set before DrawEnd.
 * Outlines are compared with a small tolerance, while meshes must match a freshly generated one
 * exactly.
 */
#include "App/Game/View/DrawLine2DView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/GenerateMeshFromReferencePointsService.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using App::Core::Manager::PlayingDataManager;
using App::Game::Const::kFrictionType;
using App::Game::View::DrawLine2DView;
using Engine::Vector2;
using Engine::Vector3;

namespace {

class DrawLine2DViewTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayingDataManager::ResetInstanceForTests();
        WriteContent("Materials/Ink.json", R"({"color": "#112233"})");
        WriteContent("Physics/A.json", R"({"friction": 0.1})");
        WriteContent("Physics/B.json", R"({"friction": 0.7})");
        // The first _Size value, 2, is the width, so the outline lies 1 to either side of the
        // drawn points. Mass and drag have unusual values so that a default could not pass for
        // them.
        WriteContent("Line.json", R"({"name": "Line", "tag": "Line", "components": [{"type": "DrawLine2DView",
            "_LineMaterial": "Materials/Ink", "_PhysicsMaterialList": ["Physics/A", "Physics/B"],
            "_Size": [2, 1], "_FixMass": 2.5, "_AngularDrag": 0.3, "_UseAutoMass": false}]})");
    }
    void TearDown() override {
        PlayingDataManager::ResetInstanceForTests();
        EngineFixture::TearDown();
    }
    // Gives null when nothing could be instantiated or the view is missing; the tests assert on it
    // where the template itself is in question.
    DrawLine2DView* MakeLine(const char* path = "Line") {
        Engine::SceneObject* o = Engine::Instantiate(Engine::Resources::LoadTemplate(path));
        return o ? o->GetComponent<DrawLine2DView>() : nullptr;
    }
    // Only adds points; finishing the line with DrawEnd is left to the test, as some of them check
    // the state while drawing.
    static void Draw(DrawLine2DView& view, const std::vector<Vector3>& points) {
        for (auto p : points)
            view.AddPoint(p);
    }
};

void ExpectPath(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
    // Guards the indexing below. A fatal failure in a helper leaves only the helper, so the
    // calling test goes on with its other checks.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

} // namespace

TEST_F(DrawLine2DViewTest, TheMeshIsAddedAtTheFirstPointAndGrowsAtEveryPoint) {
    DrawLine2DView* view = MakeLine();
    ASSERT_TRUE(view);
    Engine::SceneObject* o = view->GetSceneObject();
    // Neither component is part of the template, so finding them later shows that AddPoint made
    // them.
    EXPECT_FALSE(o->GetComponent<Engine::MeshFilter>());
    EXPECT_FALSE(o->GetComponent<Engine::MeshRenderer>());

    view->AddPoint(Vector3(0, 0, 0));
    auto* filter = o->GetComponent<Engine::MeshFilter>();
    auto* renderer = o->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    EXPECT_EQ(renderer->SharedMaterial(), Engine::Resources::Load<Engine::Material>("Materials/Ink"));
    ASSERT_TRUE(filter->SharedMesh());
    // One point gives no segment yet, so the mesh is there but empty.
    EXPECT_EQ(filter->SharedMesh()->VertexCount(), 0);

    // The held mesh grows in place, always the mesh of all points so far.
    std::vector<Vector3> points{{0, 0, 0}};
    // Adds (2, 1), (3, 1.5) and (4, 2), comparing after each one, so a mistake in growing the mesh
    // shows at the step that made it.
    for (int n = 2; n <= 4; ++n) {
        points.emplace_back(static_cast<float>(n), 0.5f * n, 0);
        view->AddPoint(points.back());
        // Generated from scratch out of all the points, with the 2 and 1 of the template's _Size.
        // The mesh that grew step by step must equal it, down to the order of vertices and
        // triangles.
        const Engine::Mesh expected =
            LoomLib::GenerateMeshFromReferencePointsService::Generate(points, {0, 0, 1}, 2, 0, 1);
        const Engine::Mesh& mesh = *filter->SharedMesh();
        EXPECT_EQ(mesh.Vertices(), expected.Vertices()) << n << " points";
        EXPECT_EQ(mesh.Triangles(), expected.Triangles()) << n << " points";
        EXPECT_EQ(mesh.Bounds(), expected.Bounds()) << n << " points";
    }
    EXPECT_EQ(o->GetComponents<Engine::MeshFilter>().size(), 1u) << "components are added once";

    // Kept to compare by pointer: an obstacle point must neither swap the mesh nor join the four
    // points of the line.
    std::shared_ptr<Engine::Mesh> before = filter->SharedMesh();
    view->AddObstacleDrawPoint(Vector3(9, 9, 0));
    EXPECT_EQ(filter->SharedMesh(), before);
    EXPECT_EQ(view->Points().size(), 4u);
    EXPECT_FALSE(o->GetComponent<Engine::Collider2D>()) << "nothing collides while drawing";
    EXPECT_FALSE(o->GetComponent<Engine::Rigidbody2D>());
}

TEST_F(DrawLine2DViewTest, TheOutlineOfOneBoxVisitsTheFirstAndLastVertexOfEveryFace) {
    DrawLine2DView* view = MakeLine();
    Draw(*view, {{0, 0, 0}, {1, 0, 0}});
    // One segment makes one box, and six faces with two vertices each give these twelve points.
    // Dropping z puts front and back corners on the same spot, hence the repeats. The y values of
    // -1 and 1 are half the width of 2 on either side of the line.
    ExpectPath(view->GetPolygonColliderPath(), {{0, -1},
                                                {1, -1},
                                                {1, -1},
                                                {1, 1},
                                                {1, 1},
                                                {0, -1},
                                                {1, -1},
                                                {1, 1},
                                                {1, -1},
                                                {1, 1},
                                                {1, -1},
                                                {0, -1}});
}

// Runs the finished line at three lengths, because the edge collider depends on how many points
// lie between the first and the last.
TEST_F(DrawLine2DViewTest, DrawEndAddsTheEdgeOfTheInnerPointsThePolygonAndTheBody) {
    struct Case {
        std::vector<Vector3> points;
        std::vector<Vector2> edge; // empty: no edge collider
    };
    // The first and last points are left out of the edge: two points leave nothing, three leave
    // (1, 1), and five leave the middle three.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, {}},
        {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {{1, 1}}},
        {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, {{1, 1}, {2, 0}, {3, 1}}},
    };
    auto b = Engine::Resources::Load<Engine::PhysicsMaterial2D>("Physics/B");
    // Middle selects the second entry of the material list, which is Physics/B.
    PlayingDataManager::I().SetFrictionType(kFrictionType::Middle);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points.size());
        DrawLine2DView* view = MakeLine();
        Draw(*view, c.points);
        view->DrawEnd();
        Engine::SceneObject* o = view->GetSceneObject();

        auto* edge = o->GetComponent<Engine::EdgeCollider2D>();
        // Fails both when an expected edge is missing and when one turns up for the two-point
        // line.
        ASSERT_EQ(edge != nullptr, !c.edge.empty());
        if (edge) {
            ExpectPath(edge->Points(), c.edge);
            EXPECT_FLOAT_EQ(edge->EdgeRadius(), 1.0f) << "half the width";
        }
        auto* polygon = o->GetComponent<Engine::PolygonCollider2D>();
        ASSERT_TRUE(polygon);
        EXPECT_EQ(polygon->PathCount(), 1);
        ExpectPath(polygon->GetPath(0), view->GetPolygonColliderPath());
        // Twelve outline points for each segment: 12 for two points, 24 for three and 48 for five.
        EXPECT_EQ(polygon->GetPath(0).size(), 6 * 2 * (c.points.size() - 1));
        EXPECT_EQ(polygon->SharedMaterial(), b);

        auto* body = o->GetComponent<Engine::Rigidbody2D>();
        ASSERT_TRUE(body);
        EXPECT_EQ(view->Rigidbody(), body);
        EXPECT_EQ(body->BodyType(), Engine::RigidbodyType2D::Dynamic);
        EXPECT_FALSE(body->UseAutoMass());
        EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
        EXPECT_FLOAT_EQ(body->AngularDrag(), 0.3f);
        EXPECT_EQ(body->CollisionDetectionMode(), Engine::CollisionDetectionMode2D::Discrete);
        EXPECT_EQ(body->SharedMaterial(), b);
        // The colliders must belong to the new body, or the line would fall without its shape.
        EXPECT_EQ(polygon->AttachedRigidbody(), body);
        if (edge) {
            EXPECT_EQ(edge->AttachedRigidbody(), body);
        }
    }
}

TEST_F(DrawLine2DViewTest, TheFrictionTypeWrapsAroundTheMaterialList) {
    auto a = Engine::Resources::Load<Engine::PhysicsMaterial2D>("Physics/A");
    auto b = Engine::Resources::Load<Engine::PhysicsMaterial2D>("Physics/B");
    // Three friction types meet a list of two: Low takes A, Middle takes B, and High runs past the
    // end and starts again at A.
    const std::pair<kFrictionType, std::shared_ptr<Engine::PhysicsMaterial2D>> cases[] = {
        {kFrictionType::Low, a}, {kFrictionType::Middle, b}, {kFrictionType::High, a}};
    for (const auto& [friction, material] : cases) {
        PlayingDataManager::I().SetFrictionType(friction);
        DrawLine2DView* view = MakeLine();
        Draw(*view, {{0, 0, 0}, {1, 0, 0}});
        view->DrawEnd();
        EXPECT_EQ(view->GetSceneObject()->GetComponent<Engine::PolygonCollider2D>()->SharedMaterial(),
                  material)
            << static_cast<int>(friction);
        EXPECT_EQ(view->Rigidbody()->SharedMaterial(), material);
    }
}

TEST_F(DrawLine2DViewTest, AnEmptyMaterialListIsReportedAndTheLineStillBecomesABody) {
    // Names neither a line material nor physics materials, so drawing and finishing both have to
    // cope without them.
    WriteContent("Bare.json", R"({"components": [{"type": "DrawLine2DView", "_Size": [0.5, 0.5]}]})");
    DrawLine2DView* view = MakeLine("Bare");
    ASSERT_TRUE(view);
    Draw(*view, {{0, 0, 0}, {1, 0, 0}});
    // Starts after the drawing, so the single expected message is one that DrawEnd reports.
    Tests::LogCapture errors;
    view->DrawEnd();
    EXPECT_EQ(errors.Lines().size(), 1u);
    ASSERT_TRUE(view->Rigidbody());
    // The missing material leaves the body without one instead of stopping DrawEnd before the body
    // is made.
    EXPECT_EQ(view->Rigidbody()->SharedMaterial(), nullptr);
}

TEST_F(DrawLine2DViewTest, DisposeWhileDrawingRemovesTheObjectWithItsMesh) {
    DrawLine2DView* view = MakeLine();
    Draw(*view, {{0, 0, 0}, {1, 0, 0}});
    // Ref and weak_ptr watch without owning, so the test does not itself keep alive what Dispose
    // should free.
    Engine::Ref<Engine::SceneObject> object(view->GetSceneObject());
    Engine::Ref<Engine::MeshFilter> filter(view->MeshFilter());
    std::weak_ptr<Engine::Mesh> mesh = view->MeshFilter()->SharedMesh();
    view->Dispose();
    // Checked after a frame, since the removal need not be complete when Dispose returns.
    Engine::Runtime::RunFrame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(filter);
    EXPECT_TRUE(mesh.expired()) << "nothing else holds the mesh";
}

TEST_F(DrawLine2DViewTest, TheShippedLineFallsAndRestsOnTheGround) {
    // Leaves the files written by SetUp and reads the shipped content, so the cache and layers
    // filled from the old path have to be renewed.
    Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
    Engine::Resources::ClearCache();
    Engine::LayerMask::Reload();
    auto* ground = Engine::SceneObject::Create("Ground");
    ground->GetTransform()->SetPosition(Vector3(0, -3, 0));
    // Centred at y -3 with height 1, the ground has its top at -2.5, the height checked at the
    // end.
    ground->AddComponent<Engine::BoxCollider2D>()->SetSize(Vector2(20, 1));

    DrawLine2DView* view = MakeLine("Line/DrawLine");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetSceneObject()->Tag(), "Line");
    EXPECT_GT(view->Size().x, 0.0f);
    // A shallow arch, drawn point by point as the presenter would; it rests on its two ends.
    for (int i = 0; i <= 20; ++i) {
        // Twenty-one points from x -2 to 2. The height is 1.3 in the middle and 1.3 - 0.15 * 2 =
        // 1.0 at both ends.
        const float x = -2.0f + 0.2f * i;
        view->AddPoint(Vector3(x, 1.3f - 0.15f * std::abs(x), 0));
    }
    view->DrawEnd();
    auto* polygon = view->GetSceneObject()->GetComponent<Engine::PolygonCollider2D>();
    ASSERT_TRUE(polygon);
    // The outline repeats points and crosses itself, so this makes sure that usable shapes came
    // out of it before the fall is tested.
    EXPECT_GT(polygon->ShapeCount(), 0);
    const float startY = view->GetTransform()->Position().y;

    Engine::Runtime::RunSeconds(0.5f);
    // Checked on its own, because a body that never moved would also pass the speed check below.
    EXPECT_LT(view->GetTransform()->Position().y, startY - 0.5f) << "falling";
    Engine::Runtime::RunSeconds(3.5f);
    Engine::Rigidbody2D* body = view->Rigidbody();
    EXPECT_LT(body->Velocity().Magnitude(), 0.05f) << "at rest";
    // The lowest point of the collider is compared with the ground's top at -2.5: clearly lower
    // would mean sinking in, clearly higher would mean hanging in the air.
    EXPECT_NEAR(polygon->Bounds().Min().y, -2.5f, 0.05f) << "on the ground's top, not through it";
}
