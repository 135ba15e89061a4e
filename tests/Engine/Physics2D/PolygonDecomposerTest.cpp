#include "Engine/Physics2D/PolygonDecomposer.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Mathf.h"
#include "Support/DrawnLineOutline.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using Tests::DrawnLineOutline;

using Paths = std::vector<std::vector<Vector2>>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

double SumOfAreas(const std::vector<ConvexPiece>& pieces) {
    double sum = 0;
    for (const auto& piece : pieces)
        sum += piece.Area();
    return sum;
}

Vector2 Centroid(const ConvexPiece& piece) {
    Vector2 sum;
    for (Vector2 p : piece.points)
        sum += p;
    return sum / static_cast<float>(piece.points.size());
}

// `margin`: how far outside a piece's edges a point may lie and still count (for points on shared edges).
bool Covers(const std::vector<ConvexPiece>& pieces, Vector2 p, float margin = 0.0f) {
    for (const auto& piece : pieces) {
        bool inside = true;
        for (std::size_t i = 0; i < piece.points.size(); ++i) {
            Vector2 a = piece.points[i], b = piece.points[(i + 1) % piece.points.size()];
            if (Vector2::Cross(b - a, p - a) < -margin * (b - a).Magnitude()) inside = false;
        }
        if (inside) return true;
    }
    return false;
}

// Hands every piece to Box2D the way a collider does. An invalid piece aborts the test binary.
void CreateFixtures(b2World& world, const std::vector<ConvexPiece>& pieces, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    b2Body* body = world.CreateBody(&def);
    for (const auto& piece : pieces) {
        ASSERT_GE(piece.points.size(), 3u);
        ASSERT_LE(piece.points.size(), 8u);
        ASSERT_TRUE(PolygonDecomposer::IsValidForBox2D(piece.points));
        std::vector<b2Vec2> vs;
        for (Vector2 p : piece.points)
            vs.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        shape.Set(vs.data(), static_cast<int32>(vs.size()));
        // Box2D keeps the points exactly as handed out.
        ASSERT_EQ(shape.m_count, static_cast<int32>(vs.size()));
        for (int i = 0; i < shape.m_count; ++i) {
            ASSERT_EQ(shape.m_vertices[i].x, vs[i].x);
            ASSERT_EQ(shape.m_vertices[i].y, vs[i].y);
        }
        b2MassData mass;
        shape.ComputeMass(&mass, 1.0f);
        EXPECT_NEAR(mass.mass, piece.Area(), 1e-6 * std::fabs(piece.Area()));
        body->CreateFixture(&shape, 1.0f);
    }
}

struct Case {
    std::string name;
    Paths paths;
    float scale;
    double area;
    int maxPieces; // -1: any number
    std::vector<Vector2> uncovered;
};

std::vector<Vector2> Square(Vector2 origin, float side, bool clockwise = false) {
    std::vector<Vector2> s = {origin, origin + Vector2(side, 0), origin + Vector2(side, side),
                              origin + Vector2(0, side)};
    if (clockwise) std::reverse(s.begin(), s.end());
    return s;
}

std::vector<Vector2> Star(int points, int step, float radius) {
    std::vector<Vector2> s;
    for (int i = 0; i < points; ++i) {
        float angle = 2.0f * 3.14159265f * static_cast<float>(i * step) / static_cast<float>(points);
        s.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return s;
}

// Area of the filled pentagram: the simple ten-point star through the crossing points.
double PentagramArea(float radius) {
    const double pi = 3.14159265358979;
    const double inner = radius * std::cos(2 * pi / 5) / std::cos(pi / 5);
    double sum = 0;
    for (int i = 0; i < 10; ++i) {
        double r0 = i % 2 ? inner : radius, r1 = i % 2 ? radius : inner;
        double a0 = pi * i / 5, a1 = pi * (i + 1) / 5;
        sum += r0 * r1 * std::sin(a1 - a0);
    }
    return sum / 2;
}

std::vector<Vector2> WithCollinearRuns(const std::vector<Vector2>& polygon, int perEdge) {
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        for (int k = 0; k < perEdge; ++k) {
            out.push_back(Vector2::LerpUnclamped(a, b, static_cast<float>(k) / static_cast<float>(perEdge)));
            if (k % 3 == 0) out.push_back(out.back()); // repeated point
        }
    }
    return out;
}

// Convex, but three of its corners are collinear in float: Box2D's hull wraps back to its start and asserts.
const std::vector<Vector2> kFlatCornerHeptagon = {
    {1.60752f, 0.66113f},  {-0.7477f, 4.53948f},  {-1.1356f, 3.1967f},  {-1.1356f, 0.6176f},
    {-0.42188f, 0.04136f}, {2.57132f, -2.37526f}, {4.29804f, -3.76936f}};

double ShoelaceArea(const std::vector<Vector2>& p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum / 2;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"square", {Square({0, 0}, 1)}, 1, 1.0, 1, {}});
    cases.push_back({"clockwise square", {Square({0, 0}, 1, true)}, 1, 1.0, 1, {}});
    cases.push_back({"scaled square", {Square({0, 0}, 1)}, 2, 4.0, 1, {}});
    cases.push_back(
        {"concave L", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 1, 3.0, 2, {{1.5f, 1.5f}}});
    cases.push_back({"self-overlapping star", {Star(5, 2, 1)}, 1, PentagramArea(1), -1, {}});
    cases.push_back({"hole as a second path",
                     {Square({0, 0}, 4), Square({1, 1}, 2, true)},
                     1,
                     12.0,
                     -1,
                     {{2, 2}, {1.5f, 2.5f}}});
    cases.push_back(
        {"same-turning inner path fills", {Square({0, 0}, 4), Square({1, 1}, 2)}, 1, 16.0, 1, {}});
    cases.push_back(
        {"hole through a keyhole",
         {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}, {1, 2}, {1, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 2}, {0, 2}}},
         1,
         12.0,
         -1,
         {{2, 2}}});
    cases.push_back(
        {"two holes and an island",
         {Square({0, 0}, 10), Square({1, 1}, 3, true), Square({6, 6}, 3, true), Square({7, 7}, 1)},
         1,
         100.0 - 9 - 9 + 1,
         -1,
         {{2.5f, 2.5f}, {6.5f, 6.5f}}});
    cases.push_back({"convex with corners collinear in float",
                     {kFlatCornerHeptagon},
                     1,
                     ShoelaceArea(kFlatCornerHeptagon),
                     -1,
                     {}});
    cases.push_back({"collinear runs", {WithCollinearRuns(Square({0, 0}, 1), 10)}, 1, 1.0, 1, {}});
    cases.push_back({"all points collinear", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 1}}}, 1, 0.0, 0, {}});
    cases.push_back({"all points coincident", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}, 1, 0.0, 0, {}});
    cases.push_back({"two points", {{{0, 0}, {1, 0}}}, 1, 0.0, 0, {}});
    cases.push_back({"empty", {{}}, 1, 0.0, 0, {}});
    cases.push_back({"smaller than Box2D can hold", {Square({0, 0}, 0.002f)}, 1, 0.0, 0, {}});
    cases.push_back({"not finite points are dropped",
                     {{{0, 0}, {kNaN, 0}, {1, 0}, {1, kInf}, {1, 1}, {-kInf, kNaN}, {0, 1}}},
                     1,
                     1.0,
                     1,
                     {}});
    cases.push_back({"huge square", {Square({-5e5f, -5e5f}, 1e6f)}, 1, 1e12, 1, {}});
    cases.push_back({"unit square far away", {Square({1e6f, 1e6f}, 1)}, 1, 1.0, 1, {}});
    cases.push_back(
        {"point beyond range is dropped", {{{0, 0}, {1, 0}, {1e30f, 1e30f}, {1, 1}, {0, 1}}}, 1, 1.0, 1, {}});
    cases.push_back({"unit square lost in float rounding", {Square({1e9f, 1e9f}, 1)}, 1, 0.0, 0, {}});
    cases.push_back({"two-point drawn line", {DrawnLineOutline({{0, 0}, {1, 0}}, 0.1f)}, 1, 0.05, 1, {}});
    // A thick line as a polygon with points all along it is one piece, an L of it two.
    cases.push_back(
        {"thick line", {WithCollinearRuns({{0, 0}, {6, 0}, {6, 0.25f}, {0, 0.25f}}, 12)}, 1, 1.5, 1, {}});
    cases.push_back({"thick L",
                     {WithCollinearRuns({{0, 0}, {4, 0}, {4, 0.25f}, {0.25f, 0.25f}, {0.25f, 3}, {0, 3}}, 8)},
                     1,
                     1.0 + 0.25 * 2.75,
                     2,
                     {}});
    // A drawn line's body is one triangle per box, each meeting the next at a single corner: nothing
    // convex spans two of them.
    cases.push_back(
        {"straight drawn line", {DrawnLineOutline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.2f)}, 1, 0.3, 3, {}});
    cases.push_back(
        {"drawn line of repeated points", {DrawnLineOutline({{2, 2}, {2, 2}}, 0.1f)}, 1, 0.0, 0, {}});
    return cases;
}

TEST(PolygonDecomposer, FillsEachShapeWithValidPieces) {
    b2World world(b2Vec2(0, -9.81f));
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<ConvexPiece> pieces = PolygonDecomposer::Decompose(c.paths, c.scale);
        if (c.maxPieces >= 0) {
            EXPECT_LE(static_cast<int>(pieces.size()), c.maxPieces);
        }
        if (c.area > 0) {
            EXPECT_FALSE(pieces.empty());
        }
        EXPECT_NEAR(SumOfAreas(pieces), c.area, 1e-5 * c.area + 1e-6);
        for (Vector2 p : c.uncovered)
            EXPECT_FALSE(Covers(pieces, p)) << p.x << "," << p.y;
        // A dynamic body far from its shapes loses its rotational inertia to float cancellation, which Box2D
        // also asserts on; that is the body's concern, so far shapes go on static bodies.
        float reach = 0;
        for (const auto& piece : pieces) {
            for (Vector2 p : piece.points)
                reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
        }
        CreateFixtures(world, pieces, reach < 100 ? b2_dynamicBody : b2_staticBody);
    }
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60.0f, 8, 3);
}

TEST(PolygonDecomposer, BadPointsAreLogged) {
    std::vector<std::string> errors;
    auto previous = Debug::SetSink([&](LogType type, std::string_view line) {
        if (type == LogType::Error) errors.emplace_back(line);
    });
    PolygonDecomposer::Decompose(Paths{{{0, 0}, {kNaN, 0}, {1, 0}, {1, 1}}});
    Debug::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("1 points"), std::string::npos) << errors[0];
}

// ---- Agreement with Box2D itself -----------------------------------------------------------------

void Set(const std::vector<Vector2>& points) {
    std::vector<b2Vec2> vs;
    for (Vector2 p : points)
        vs.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(vs.data(), static_cast<int32>(vs.size()));
    b2MassData mass;
    shape.ComputeMass(&mass, 1.0f);
}

TEST(PolygonDecomposerDeathTest, RejectsExactlyWhatBox2DAbortsOn) {
    const Paths invalid = {
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {2, 0}},
        {{0, 0}, {0.001f, 0}, {0, 0.001f}},
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}},
        {{0, 0}, {1, 0}, {0.5f, 1e-7f}},
        kFlatCornerHeptagon,
    };
    for (const auto& points : invalid) {
        EXPECT_FALSE(PolygonDecomposer::IsValidForBox2D(points));
        EXPECT_DEATH(Set(points), "Assertion");
    }
    EXPECT_FALSE(PolygonDecomposer::IsValidForBox2D(std::vector<Vector2>{{0, 0}, {kNaN, 0}, {0, 1}}));

    // Near the weld distance and near collinearity the verdict must match Box2D both ways.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> countOf(3, 8), grid(0, 6);
    int rejected = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<Vector2> points(countOf(random));
        const float step = i % 2 ? 0.0025f : 0.0011f;
        for (Vector2& p : points)
            p = {100.0f + step * grid(random), -3.0f + step * grid(random) * (i % 3 ? 1 : 0.01f)};
        if (PolygonDecomposer::IsValidForBox2D(points)) {
            Set(points); // aborts the test binary if the verdict was wrong
        } else if (rejected++ < 40) {
            EXPECT_DEATH(Set(points), "Assertion") << "case " << i;
        }
    }
    EXPECT_GT(rejected, 40);
}

// ---- Random paths --------------------------------------------------------------------------------

Paths RandomPaths(std::mt19937& random, int kind) {
    std::uniform_real_distribution<float> coord(-5, 5), unit(0, 1);
    std::uniform_int_distribution<int> count(3, 20);
    auto polygon = [&](int n, float spread, Vector2 centre) {
        std::vector<Vector2> p(n);
        for (auto& v : p)
            v = centre + Vector2(coord(random), coord(random)) * spread;
        return p;
    };
    switch (kind) {
    case 0:
        return {polygon(count(random), 1, {})};
    case 1: { // repeated and collinear points
        std::vector<Vector2> p = polygon(count(random), 1, {}), out;
        for (std::size_t i = 0; i < p.size(); ++i) {
            out.push_back(p[i]);
            if (unit(random) < 0.3f) out.push_back(p[i]);
            if (unit(random) < 0.3f) out.push_back(Vector2::Lerp(p[i], p[(i + 1) % p.size()], unit(random)));
        }
        return {out};
    }
    case 2: { // coarse grid: many coincident and collinear points
        std::vector<Vector2> p = polygon(count(random), 1, {});
        for (auto& v : p)
            v = {std::round(v.x), std::round(v.y)};
        return {p};
    }
    case 3: // near Box2D's weld size
        return {polygon(count(random), 0.002f, {coord(random), coord(random)})};
    case 4: { // drawn lines
        std::vector<Vector2> line = {{coord(random), coord(random)}};
        const int n = std::uniform_int_distribution<int>(2, 40)(random);
        float heading = unit(random) * 6.28f;
        for (int i = 1; i < n; ++i) {
            heading += (unit(random) - 0.5f) * 2.0f;
            const float length = 0.0316f + unit(random) * 0.3f;
            line.push_back(line.back() + Vector2(std::cos(heading), std::sin(heading)) * length);
        }
        return {DrawnLineOutline(line, 0.02f + unit(random) * 0.3f)};
    }
    default: { // several paths of either turning
        Paths paths;
        const int n = std::uniform_int_distribution<int>(2, 4)(random);
        for (int i = 0; i < n; ++i) {
            std::vector<Vector2> p = Star(count(random) | 1, 1 + i % 2, 1 + 3 * unit(random));
            for (auto& v : p)
                v += Vector2(coord(random), coord(random)) * 0.5f;
            if (unit(random) < 0.5f) std::reverse(p.begin(), p.end());
            paths.push_back(p);
        }
        return paths;
    }
    }
}

// Area where the winding number is not zero, summed slab by slab between the x of every vertex and crossing:
// a reference that shares nothing with the code under test (Clipper 1 itself miscounts some inputs with edges
// running back over each other).
double NonZeroArea(const Paths& paths) {
    struct Edge {
        long double ax, ay, bx, by;
        int dir;
    };
    std::vector<Edge> edges;
    std::vector<long double> xs;
    for (const auto& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Vector2 a = path[i], b = path[(i + 1) % path.size()];
            xs.push_back(a.x);
            if (a.x != b.x) edges.push_back({a.x, a.y, b.x, b.y, b.x > a.x ? 1 : -1});
        }
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const Edge &p = edges[i], &q = edges[j];
            const long double rx = p.bx - p.ax, ry = p.by - p.ay, sx = q.bx - q.ax, sy = q.by - q.ay;
            const long double d = rx * sy - ry * sx;
            if (d == 0) continue;
            const long double t = ((q.ax - p.ax) * sy - (q.ay - p.ay) * sx) / d;
            const long double u = ((q.ax - p.ax) * ry - (q.ay - p.ay) * rx) / d;
            if (t >= 0 && t <= 1 && u >= 0 && u <= 1) xs.push_back(p.ax + t * rx);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    long double total = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const long double x0 = xs[k], x1 = xs[k + 1], xm = (x0 + x1) / 2;
        struct Span {
            long double mid, y0, y1;
            int dir;
        };
        std::vector<Span> spans;
        for (const Edge& e : edges) {
            if (std::min(e.ax, e.bx) > x0 || std::max(e.ax, e.bx) < x1) continue;
            auto y = [&](long double x) { return e.ay + (e.by - e.ay) * (x - e.ax) / (e.bx - e.ax); };
            spans.push_back({y(xm), y(x0), y(x1), e.dir});
        }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.mid < b.mid; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
            winding += spans[i].dir;
            if (winding != 0)
                total += ((spans[i + 1].y0 - spans[i].y0) + (spans[i + 1].y1 - spans[i].y1)) / 2 * (x1 - x0);
        }
    }
    return static_cast<double>(total);
}

int Winding(const Paths& paths, Vector2 p) {
    int winding = 0;
    for (const auto& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Vector2 a = path[i], b = path[(i + 1) % path.size()];
            const double side =
                (double(b.x) - a.x) * (double(p.y) - a.y) - (double(p.x) - a.x) * (double(b.y) - a.y);
            if (a.y <= p.y && p.y < b.y && side > 0) ++winding;
            if (b.y <= p.y && p.y < a.y && side < 0) --winding;
        }
    }
    return winding;
}

// Area common to two convex counter-clockwise pieces: one clipped by every edge of the other.
double OverlapArea(const ConvexPiece& a, const ConvexPiece& b) {
    struct Point {
        double x, y;
    };
    std::vector<Point> poly;
    for (Vector2 v : a.points)
        poly.push_back({v.x, v.y});
    for (std::size_t i = 0; i < b.points.size() && !poly.empty(); ++i) {
        const Point p{b.points[i].x, b.points[i].y};
        const Point q{b.points[(i + 1) % b.points.size()].x, b.points[(i + 1) % b.points.size()].y};
        auto side = [&](Point v) { return (q.x - p.x) * (v.y - p.y) - (q.y - p.y) * (v.x - p.x); };
        std::vector<Point> next;
        for (std::size_t k = 0; k < poly.size(); ++k) {
            const Point u = poly[k], v = poly[(k + 1) % poly.size()];
            const double su = side(u), sv = side(v);
            if (su >= 0) next.push_back(u);
            if ((su > 0 && sv < 0) || (su < 0 && sv > 0)) {
                const double t = su / (su - sv);
                next.push_back({u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t});
            }
        }
        poly = next;
    }
    double area = 0;
    for (std::size_t i = 1; i + 1 < poly.size(); ++i)
        area += ((poly[i].x - poly[0].x) * (poly[i + 1].y - poly[0].y) -
                 (poly[i].y - poly[0].y) * (poly[i + 1].x - poly[0].x)) /
                2;
    return area;
}

double DistanceToEdges(const Paths& paths, Vector2 p) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Vector2 a = path[i], b = path[(i + 1) % path.size()], ab = b - a;
            const float t =
                ab.SqrMagnitude() > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / ab.SqrMagnitude()) : 0.0f;
            nearest = std::min(nearest, double(Vector2::Distance(p, a + ab * t)));
        }
    }
    return nearest;
}

double InputPerimeter(const Paths& paths) {
    double sum = 0;
    for (const auto& path : paths)
        for (std::size_t i = 0; i < path.size(); ++i)
            sum += Vector2::Distance(path[i], path[(i + 1) % path.size()]);
    return sum;
}

// The pieces must be valid for Box2D, lie inside the fill, not overlap, and cover the fill's area except for
// slivers: Box2D welds points closer than half a slop and the pieces lose vertices that lie within half a
// slop of their neighbours' line, so only slivers about that thin may go missing.
void ExpectTilesFill(b2World& world, const Paths& paths, const std::vector<ConvexPiece>& pieces) {
    const double slop = b2_linearSlop;
    CreateFixtures(world, pieces, b2_staticBody);
    const double sum = SumOfAreas(pieces);
    EXPECT_NEAR(sum, NonZeroArea(paths), 0.5 * slop * InputPerimeter(paths) + 10 * slop * slop);
    double overlap = 0;
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        // Holes thinner than half a slop are filled, so a piece may sit in one.
        const Vector2 c = Centroid(pieces[a]);
        EXPECT_TRUE(Winding(paths, c) != 0 || DistanceToEdges(paths, c) < slop) << c.x << "," << c.y;
        for (std::size_t b = a + 1; b < pieces.size(); ++b)
            overlap += OverlapArea(pieces[a], pieces[b]);
    }
    // Vertices are floats: where one piece's corner meets another's edge they may cross by a rounding.
    double reach = 0, perimeter = 0;
    for (const auto& piece : pieces) {
        for (std::size_t i = 0; i < piece.points.size(); ++i) {
            reach =
                std::max({reach, double(std::fabs(piece.points[i].x)), double(std::fabs(piece.points[i].y))});
            perimeter += Vector2::Distance(piece.points[i], piece.points[(i + 1) % piece.points.size()]);
        }
    }
    EXPECT_LE(overlap, 1e-9 * sum + 4 * reach * std::numeric_limits<float>::epsilon() * perimeter);
}

// Paths on which Clipper's own output needs care: edges running back over each other (Clipper 1 miscounts
// them), a hole touching its outer at every vertex, wrongly nested holes in Clipper's tree, rings that touch
// or, after rounding, cross themselves, and a sliver of a hole that no cut can open.
TEST(PolygonDecomposer, PathsThatTripClipper) {
    const std::vector<Paths> cases = {
        {{{-4, 2},
          {-3, 1},
          {-2, -1},
          {-4, -5},
          {2, -5},
          {4, 4},
          {2, -5},
          {-4, 2},
          {0, 3},
          {-3, 1},
          {4, 2},
          {0, -3},
          {-5, 1},
          {3, 0},
          {4, -3},
          {-4, -1},
          {0, 3}}},
        {{{0, 4},
          {4, -4},
          {-1, -4},
          {2, 1},
          {-4, -3},
          {-1, 4},
          {0, -4},
          {0, 4},
          {-1, -3},
          {-4, -2},
          {-4, -2}}},
        {{{-2, -2},
          {-1, -4},
          {-2, -3},
          {4, -3},
          {-3, 4},
          {-5, -3},
          {3, 0},
          {1, 4},
          {-3, 1},
          {-1, 2},
          {-3, 3},
          {0, 2},
          {-2, 0},
          {-5, 0},
          {-2, 5},
          {3, -2},
          {-5, -2},
          {1, 3}}},
        {{{3, 3},
          {3, -4},
          {-4, 2},
          {2, -2},
          {2, 4},
          {2, -1},
          {3, 2},
          {4, -1},
          {-3, -5},
          {5, 3},
          {1, 1},
          {1, 3}}},
        {{{0, 0},
          {4, 0},
          {-4, 5},
          {1, -3},
          {-1, 2},
          {3, 3},
          {-4, 2},
          {-4, 4},
          {2, -2},
          {2, 1},
          {5, 0},
          {-1, -4}}},
        {{{-0.0761322975f, 0.451218843f},
          {3.15282917f, -0.274090767f},
          {1.93370116f, 3.206779f},
          {-0.0382146835f, -0.803162694f},
          {-2.41232967f, 0.351921618f},
          {1.66156065f, -1.62259829f},
          {1.39327455f, 0.840668023f}},
         {{3.92001128f, 1.47640729f},
          {-2.58359289f, 2.49240112f},
          {-2.25633669f, -1.33489549f},
          {1.18510139f, -1.85920215f},
          {1.68917179f, 2.39946222f},
          {-0.261805296f, 2.17192078f},
          {-2.34789205f, -4.18856192f}},
         {{3.76528978f, -0.240846395f},
          {0.651006341f, 1.82700694f},
          {-0.533630013f, -0.391557097f},
          {-0.791812479f, 4.21885967f},
          {0.380037785f, 0.464614391f},
          {-2.80852675f, 0.39865011f},
          {-1.49562991f, -0.554085612f},
          {-0.499060035f, -3.67718792f},
          {1.09140146f, -2.7584691f},
          {-1.14637303f, -2.97109866f},
          {0.00055706501f, -3.58906698f}}},
    };
    std::vector<std::string> lines;
    auto previous = Debug::SetSink([&](LogType, std::string_view line) { lines.emplace_back(line); });
    b2World world(b2Vec2(0, -9.81f));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::vector<ConvexPiece> pieces = PolygonDecomposer::Decompose(cases[i]);
        ExpectTilesFill(world, cases[i], pieces);
        // Well inside Box2D's limits: nothing may go missing.
        EXPECT_NEAR(SumOfAreas(pieces), NonZeroArea(cases[i]), 1e-4);
    }
    Debug::SetSink(previous);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// A drawn line's outline doubles back over itself at every sample, so it meets itself at thousands of
// shared points; long strokes must still become the body they look like.
// Corners in design pixels (750 x 1334, 100 a world unit), sampled every 25 px as a finger gives them.
std::vector<Vector2> Stroke(const std::vector<Vector2>& c) {
    std::vector<Vector2> out;
    auto world = [](Vector2 p) { return Vector2((p.x - 375) / 100, (p.y - 667) / 100); };
    out.push_back(world(c[0]));
    for (std::size_t i = 1; i < c.size(); ++i) {
        const int n = std::max(1, static_cast<int>(Vector2::Distance(c[i - 1], c[i]) / 25));
        for (int k = 1; k <= n; ++k)
            out.push_back(world(c[i - 1] + (c[i] - c[i - 1]) * (static_cast<float>(k) / n)));
    }
    return out;
}

TEST(PolygonDecomposer, LongDrawnLinesKeepTheirWholeShape) {
    std::vector<Vector2> zigzag;
    for (int i = 0; i < 8; ++i)
        zigzag.emplace_back(i % 2 == 0 ? 20.0f : 730.0f, 1240.0f - static_cast<float>(i) * 160.0f);
    const struct {
        const char* name;
        std::vector<Vector2> stroke;
    } cases[] = {
        {"zigzag", Stroke(zigzag)},
        {"big X", Stroke({{20, 1240}, {730, 120}, {730, 1240}, {20, 120}})},
        {"spiral",
         [] {
             std::vector<Vector2> s;
             for (int i = 0; i < 300; ++i) {
                 const float a = static_cast<float>(i) * 0.12f, r = 0.4f + static_cast<float>(i) * 0.01f;
                 s.emplace_back(r * std::cos(a), r * std::sin(a));
             }
             return s;
         }()},
    };
    std::vector<std::string> lines;
    auto previous = Debug::SetSink([&](LogType, std::string_view line) { lines.emplace_back(line); });
    b2World world(b2Vec2(0, -9.81f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Paths outline{DrawnLineOutline(c.stroke, 0.25f)};
        const std::vector<ConvexPiece> pieces = PolygonDecomposer::Decompose(outline);
        ASSERT_FALSE(pieces.empty());
        ExpectTilesFill(world, outline, pieces);
        // Every sample but the first (the outline's first box is only a triangle) lies inside the body,
        // many on edges between pieces.
        for (std::size_t i = 1; i < c.stroke.size(); ++i)
            EXPECT_TRUE(Covers(pieces, c.stroke[i], 1e-4f)) << c.stroke[i].x << "," << c.stroke[i].y;
    }
    Debug::SetSink(previous);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Wide and large enough that the holes are cut with Clipper's sweep turned a quarter.
TEST(PolygonDecomposer, HolesInAWideOutlineAreCutOpen) {
    Paths paths{Star(1200, 1, 10.0f)};
    for (Vector2& p : paths[0])
        p.x *= 2;
    std::vector<Vector2> centres;
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 5; ++k) {
            const Vector2 corner(-6.25f + 2.5f * static_cast<float>(i),
                                 -6.25f + 2.5f * static_cast<float>(k));
            paths.push_back(Square(corner, 1, true));
            centres.push_back(corner + Vector2(0.5f, 0.5f));
        }
    b2World world(b2Vec2(0, -9.81f));
    const std::vector<ConvexPiece> pieces = PolygonDecomposer::Decompose(paths);
    ExpectTilesFill(world, paths, pieces);
    for (Vector2 c : centres)
        EXPECT_FALSE(Covers(pieces, c)) << c.x << "," << c.y;
}

TEST(PolygonDecomposer, PathsCrossingThemselvesThousandsOfTimesAreRefused) {
    std::vector<std::string> warnings;
    auto previous = Debug::SetSink([&](LogType, std::string_view line) { warnings.emplace_back(line); });
    // A star of 401 points joining every 200th: each edge crosses most others.
    const std::vector<ConvexPiece> pieces = PolygonDecomposer::Decompose(Star(401, 200, 5.0f));
    Debug::SetSink(previous);
    EXPECT_TRUE(pieces.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("refused"), std::string::npos) << warnings[0];
}

TEST(PolygonDecomposer, RandomPathsGiveValidPiecesThatTileTheFill) {
    std::mt19937 random(20240611);
    b2World world(b2Vec2(0, -9.81f));
    int nonEmpty = 0;
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 6;
        SCOPED_TRACE("path " + std::to_string(i) + " kind " + std::to_string(kind));
        const Paths paths = RandomPaths(random, kind);
        const std::vector<ConvexPiece> pieces = PolygonDecomposer::Decompose(paths);
        ExpectTilesFill(world, paths, pieces);
        if (HasFatalFailure()) return;
        nonEmpty += !pieces.empty();
    }
    EXPECT_GT(nonEmpty, 2000);
}

} // namespace

// Past the work bound the decomposer stops rather than running on: a comb of thousands of teeth has
// a single ring whose ear clipping alone needs far more than the bound allows.
TEST(PolygonDecomposer, WorkBeyondTheBoundIsCutShortWithAWarning) {
    auto comb = [](int teeth) {
        std::vector<Vector2> path = {{0, 0}, {static_cast<float>(teeth), 0}};
        for (int i = teeth; i-- > 0;) {
            const float x = static_cast<float>(i);
            path.insert(path.end(), {{x + 0.9f, 1}, {x + 0.9f, 3}, {x + 0.5f, 3}, {x + 0.5f, 1}});
        }
        return path;
    };
    std::vector<std::string> warnings;
    auto previous = Debug::SetSink([&](LogType, std::string_view line) { warnings.emplace_back(line); });
    b2World world(b2Vec2(0, -9.81f));
    const Paths small{comb(50)};
    const std::vector<ConvexPiece> whole = PolygonDecomposer::Decompose(small);
    EXPECT_TRUE(warnings.empty());
    ExpectTilesFill(world, small, whole);

    const Paths huge{comb(4000)};
    const std::vector<ConvexPiece> cut = PolygonDecomposer::Decompose(huge);
    Debug::SetSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("work bound"), std::string::npos) << warnings[0];
    // What is handed out is still valid and inside the fill, only incomplete.
    CreateFixtures(world, cut, b2_staticBody);
    EXPECT_LT(SumOfAreas(cut), 4000 * (1 + 0.4 * 2));
}
