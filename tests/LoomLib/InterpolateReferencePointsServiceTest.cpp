/*
 * Checks the curve that is drawn through a list of reference points. The requested sample count is
 * divided among the segments between points, each segment is sampled from its start, and the final
 * sample is then replaced by the last point so that the curve ends exactly there. The tests pin
 * down the output length, the formulas of the first, inner and last pieces, and the results for
 * two points, coincident points and too few points.
 */
#include "LoomLib/InterpolateReferencePointsService.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Vector3;
using LoomLib::InterpolateReferencePointsService;

namespace {

// Makes n points with x rising by one and y running 0, 1, 4, 4, 1, so that neighbours differ and
// the path is not straight. For n = 0 the list is empty.
std::vector<Vector3> Line(int n) {
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i)
        points.push_back({static_cast<float>(i), static_cast<float>(i * i % 5), 0});
    return points;
}

void ExpectNear(Vector3 got, Vector3 expected, const char* what) {
    EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-5f) << what;
}

} // namespace

TEST(InterpolateReferencePointsService, OutputLengthIsRoundedToWholeSegments) {
    struct Case {
        int points, dividedCount, length;
    };
    // Samples per segment are dividedCount / (points - 1) rounded down, but at least one. Five
    // points and 13 give 13 / 4 = 3 per segment, so 12 in all; three points and 1 would give 0, so
    // one per segment is used, 2 in all.
    const Case cases[] = {
        {3, 7, 6}, {3, 6, 6}, {3, 1, 2},   {3, 0, 2}, {3, -5, 2}, {3, -4, 2},
        {5, 9, 8}, {5, 3, 4}, {5, 13, 12}, {2, 5, 5}, {2, 0, 1},  {4, 100, 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterpolateReferencePointsService::Interpolate(Line(c.points), c.dividedCount).size(),
                  size_t(c.length))
            << c.points << " points, dividedCount " << c.dividedCount;
    }
}

TEST(InterpolateReferencePointsService, ReproducesAParabolaAndEndsAtTheLastPoint) {
    // Catmull-Rom and its quadratic end pieces are exact on y = x^2 sampled at equal steps.
    std::vector<Vector3> points;
    // Five points make four segments, so 12 samples are three per segment and sample k lies at x =
    // k / 3.
    for (int i = 0; i <= 4; ++i)
        points.push_back({float(i), float(i * i), 1});
    const auto out = InterpolateReferencePointsService::Interpolate(points, 12);
    ASSERT_EQ(out.size(), 12u);
    // The last sample is left out: it would lie at x = 11 / 3 but has been replaced by the end
    // point at x = 4.
    for (size_t k = 0; k + 1 < out.size(); ++k) {
        const float x = static_cast<float>(k) / 3.0f;
        ExpectNear(out[k], {x, x * x, 1}, "sample");
    }
    EXPECT_EQ(out.back(), points.back());
}

TEST(InterpolateReferencePointsService, MidpointsMatchEachPiece) {
    // At t = 1/2: first piece (3P0 + 6P1 - P2) / 8, inner (-P0 + 9P1 + 9P2 - P3) / 16,
    // last piece (-P0 + 6P1 + 3P2) / 8.
    const std::vector<Vector3> p = {{0, 0, 0}, {1, 3, -1}, {4, 2, 0}, {5, -1, 2}, {9, 0, 1}};
    const auto out = InterpolateReferencePointsService::Interpolate(p, 8);
    ASSERT_EQ(out.size(), 8u);
    // With two samples per segment, even outputs fall on the reference points and odd ones on the
    // midpoints.
    for (int i = 0; i < 4; ++i)
        ExpectNear(out[2 * i], p[i], "segment start");
    ExpectNear(out[1], (3.0f * p[0] + 6.0f * p[1] - p[2]) / 8.0f, "first");
    ExpectNear(out[3], (-p[0] + 9.0f * p[1] + 9.0f * p[2] - p[3]) / 16.0f, "inner 1");
    ExpectNear(out[5], (-p[1] + 9.0f * p[2] + 9.0f * p[3] - p[4]) / 16.0f, "inner 2");
    EXPECT_EQ(out[7], p[4]); // the last piece's midpoint gives way to the last point
    // Four samples per segment put the last piece's midpoint before the final overwrite.
    const std::vector<Vector3> first3(p.begin(), p.begin() + 3);
    // Outputs 4 to 7 belong to the last piece at t = 0, 1/4, 1/2 and 3/4, so index 6 is its
    // midpoint and index 7 is the one overwritten.
    const auto three = InterpolateReferencePointsService::Interpolate(first3, 8);
    ExpectNear(three[6], (-p[0] + 6.0f * p[1] + 3.0f * p[2]) / 8.0f, "last");
}

TEST(InterpolateReferencePointsService, ThreePointsSevenSamples) {
    const std::vector<Vector3> p = {{0, 0, 0}, {3, 3, 0}, {6, 0, 0}};
    const auto out = InterpolateReferencePointsService::Interpolate(p, 7);
    // Seven samples over two segments leave three for each, so one is dropped. The last entry
    // would be (5, 5/3, 0) at t = 2/3 but gives way to the end point.
    ASSERT_EQ(out.size(), 6u);
    // First piece x = 3t, y = 6t - 3t^2; last piece x = 3 + 3t, y = 3 - 3t^2; t = 0, 1/3, 2/3.
    const Vector3 expected[] = {{0, 0, 0}, {1, 5.0f / 3, 0}, {2, 8.0f / 3, 0},
                                {3, 3, 0}, {4, 8.0f / 3, 0}, {6, 0, 0}};
    for (int k = 0; k < 6; ++k)
        ExpectNear(out[k], expected[k], "sample");
}

TEST(InterpolateReferencePointsService, OneSamplePerSegmentDropsTheSecondToLastPoint) {
    const auto p = Line(5);
    // All three counts are below the four segments and fall back to one sample each. The samples
    // would be p[0] to p[3]; the end point then takes the place of p[3].
    for (int dividedCount : {0, -3, 2}) {
        const auto out = InterpolateReferencePointsService::Interpolate(p, dividedCount);
        EXPECT_EQ(out, (std::vector<Vector3>{p[0], p[1], p[2], p[4]})) << dividedCount;
    }
}

TEST(InterpolateReferencePointsService, TwoPointsMakeAStraightLine) {
    const std::vector<Vector3> p = {{0, 0, 0}, {4, -8, 2}};
    // The single segment is sampled at t = 0, 1/4, 1/2 and 3/4, and the last of these, (3, -6,
    // 1.5), is replaced by the end point.
    const auto out = InterpolateReferencePointsService::Interpolate(p, 4);
    EXPECT_EQ(out, (std::vector<Vector3>{{0, 0, 0}, {1, -2, 0.5f}, {2, -4, 1}, {4, -8, 2}}));
}

TEST(InterpolateReferencePointsService, CoincidentPointsStayPut) {
    const std::vector<Vector3> p(4, Vector3(1, 2, 3));
    for (const Vector3& v : InterpolateReferencePointsService::Interpolate(p, 9))
        EXPECT_EQ(v, p[0]);
}

TEST(InterpolateReferencePointsService, TooFewPointsIsAnErrorWithAnEmptyResult) {
    for (int n : {0, 1}) {
        // A new capture in each round counts the error of that call alone.
        Tests::LogCapture errors;
        EXPECT_TRUE(InterpolateReferencePointsService::Interpolate(Line(n), 10).empty());
        EXPECT_EQ(errors.Lines().size(), 1u) << n;
    }
}

TEST(InterpolateReferencePointsService, LeavesTheInputAlone) {
    const auto p = Line(4);
    const auto copy = p;
    InterpolateReferencePointsService::Interpolate(p, 12);
    EXPECT_EQ(p, copy);
}
