// Routes from hand-placed markers and from Bézier paths, through both families of wrappers.
#include "App/Core/Service/BezierRouteGenerator.h"
#include "App/Core/Service/RouteGenerator.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/BezierPath.h"
#include "LoomLib/EditorUtils/PathGenerator.h"
#include "LoomLib/LoomPathGeneratorWrapper.h"
#include "LoomLib/PathCreatorWrapper.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector3;
using Points = std::vector<Vector3>;

class RoutesTest : public Tests::EngineFixture {
protected:
    // Builds a route object at (1, 0, 0) with one child per point, in the order given. The points
    // are local, so the world position of each marker is its point plus (1, 0, 0). The path
    // generator and both wrappers sit on the same object, which lets a test compare their answers
    // for the same markers.
    Engine::SceneObject* Markers(const Points& points, bool closed) {
        auto* route = Engine::SceneObject::Create("Route");
        route->GetTransform()->SetPosition({1, 0, 0});
        for (const auto& p : points) {
            auto* marker = Engine::SceneObject::Create("Point", route->GetTransform());
            marker->GetTransform()->SetLocalPosition(p);
            // Grandchildren are not part of the route.
            Engine::SceneObject::Create("Decoration", marker->GetTransform())
                ->GetTransform()
                ->SetLocalPosition({9, 9, 9});
        }
        route->AddComponent<LoomLib::EditorUtils::PathGenerator>()->SetClosed(closed);
        route->AddComponent<LoomLib::LoomPathGeneratorWrapper>();
        route->AddComponent<App::Core::Service::RouteGenerator>();
        return route;
    }
};

// Expected values are the local points shifted by the route's position: (1, 2, 0) becomes (2, 2,
// 0). Closing a route repeats its first point at the end, so three markers give four points. An
// open route without markers gives an empty list.
TEST_F(RoutesTest, MarkersInChildOrderInTheWorld) {
    struct Case {
        Points local;
        bool closed;
        Points expected;
    };
    const Case cases[] = {
        {{}, false, {}},
        {{{0, 0, 0}, {1, 2, 0}}, false, {{1, 0, 0}, {2, 2, 0}}},
        {{{0, 0, 0}, {1, 2, 0}, {3, 0, 1}}, true, {{1, 0, 0}, {2, 2, 0}, {4, 0, 1}, {1, 0, 0}}},
    };
    for (const auto& c : cases) {
        auto* route = Markers(c.local, c.closed);
        EXPECT_EQ(route->GetComponent<LoomLib::EditorUtils::PathGenerator>()->GetPoints(), c.expected);
        EXPECT_EQ(route->GetComponent<LoomLib::LoomPathGeneratorWrapper>()->GetPath(), c.expected);
        EXPECT_EQ(route->GetComponent<App::Core::Service::RouteGenerator>()->GetPoints(), c.expected);
    }
}

TEST_F(RoutesTest, ReorderingMarkersReordersTheRoute) {
    auto* route = Markers({{0, 0, 0}, {5, 0, 0}}, false);
    // The second marker moves to the front after the components were added, so the result must
    // follow the child order at the time of the call. Its local (5, 0, 0) then comes first, as (6,
    // 0, 0).
    route->GetTransform()->GetChild(1)->SetAsFirstSibling();
    EXPECT_EQ(route->GetComponent<App::Core::Service::RouteGenerator>()->GetPoints(),
              (Points{{6, 0, 0}, {1, 0, 0}}));
}

TEST_F(RoutesTest, AClosedRouteWithoutPointsIsAnErrorNotACrash) {
    Tests::LogCapture log;
    auto* route = Markers({}, true);
    EXPECT_TRUE(route->GetComponent<LoomLib::EditorUtils::PathGenerator>()->GetPoints().empty());
    // Exactly one line is expected for one GetPoints call, with the capture open since before the
    // route was built. The ASSERT also guards the index into Lines() below.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("a closed route needs at least one point"), std::string::npos);
}

TEST_F(RoutesTest, BezierRoutesAreEvenlySpacedAlongTheCurve) {
    auto* object = Engine::SceneObject::Create("Curve");
    object->GetTransform()->SetPosition({0, 1, 0});
    auto* path = object->AddComponent<LoomLib::BezierPath>();
    // A straight segment of length 3 with controls on the line, and a quarter-circle-like bend.
    path->SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 1, 0}, {5, 2, 0}});
    // At 0.25 the straight segment of length 3 alone takes 12 steps, hence more than 12 points in
    // all, and point 4 lies at x = 4 * 0.25 = 1.
    path->SetSpacing(0.25f);
    object->AddComponent<LoomLib::PathCreatorWrapper>();
    object->AddComponent<App::Core::Service::BezierRouteGenerator>();
    Points a = object->GetComponent<LoomLib::PathCreatorWrapper>()->GetPath();
    Points b = object->GetComponent<App::Core::Service::BezierRouteGenerator>()->GetPoints();
    EXPECT_EQ(a, b);
    ASSERT_GT(a.size(), 12u);
    EXPECT_EQ(a.front(), Vector3(0, 1, 0)) << "in world space, from the first anchor";
    EXPECT_EQ(a.back(), Vector3(5, 3, 0)) << "to the last";
    EXPECT_NEAR(a[4].x, 1.0f, 0.01f);
    // The last gap is left out, because the curve's length need not be a multiple of the spacing
    // and the end anchor may follow sooner.
    for (size_t i = 1; i + 1 < a.size(); ++i)
        EXPECT_NEAR((a[i] - a[i - 1]).Magnitude(), 0.25f, 0.01f) << i;
    // Each call builds a new array from the path as it is now.
    path->SetSpacing(0.5f);
    EXPECT_LT(object->GetComponent<LoomLib::PathCreatorWrapper>()->GetPath().size(), a.size());
    // Too few points for a segment: the anchors alone.
    path->SetPoints({{0, 0, 0}, {1, 0, 0}});
    // A segment takes four points, anchor, two controls, anchor. Of two points only the first is
    // an anchor, so one vertex remains.
    EXPECT_EQ(path->GetVertexPath().NumPoints(), 1);
}

} // namespace
