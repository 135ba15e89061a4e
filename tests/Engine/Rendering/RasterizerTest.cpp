#include "Engine/Rendering/Rasterizer.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Engine;
using namespace Engine::Rendering;

namespace {

// White drawn on opaque black: the red channel reads back the coverage.
class RasterizerTest : public ::testing::Test {
protected:
    RasterizerTest() : frame(64, 64), raster(frame) { frame.Clear(Color::Black()); }

    float Cover(int x, int y) const { return frame.At(x, y).r / 255.0f; }
    float TotalCover() const {
        float sum = 0.0f;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                sum += Cover(x, y);
        return sum;
    }
    void Fill(const Path& path, const Affine2D& t = Affine2D::Identity()) {
        raster.FillPath(path, Color::White(), t);
    }

    Framebuffer frame;
    Rasterizer raster;
};

Path Box(float x0, float y0, float x1, float y1) {
    Path p;
    p.AddBox({(x0 + x1) / 2, (y0 + y1) / 2}, {x1 - x0, y1 - y0});
    return p;
}

TEST_F(RasterizerTest, HalfPixelBoxCoversItsAreaWithPartialEdges) {
    Fill(Box(10.5f, 10.5f, 30.5f, 20.5f));
    EXPECT_NEAR(TotalCover(), 200.0f, 0.5f);
    EXPECT_NEAR(Cover(20, 15), 1.0f, 1e-6f);       // inside
    EXPECT_NEAR(Cover(10, 15), 0.5f, 1.0f / 255);  // left edge
    EXPECT_NEAR(Cover(20, 20), 0.5f, 1.0f / 255);  // bottom edge
    EXPECT_NEAR(Cover(10, 10), 0.25f, 1.0f / 255); // corner
    EXPECT_EQ(Cover(9, 15), 0.0f);
    EXPECT_EQ(Cover(31, 15), 0.0f);
}

TEST_F(RasterizerTest, EdgeCoverageFollowsTheSubpixelPosition) {
    // Left edge of a box at x = 10 + f: pixel 10 is covered by 1 - f, whatever the row.
    for (float f : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 0.99f}) {
        frame.Clear(Color::Black());
        Fill(Box(10.0f + f, 4.0f, 40.0f, 30.0f));
        EXPECT_NEAR(Cover(10, 12), 1.0f - f, 1.0f / 255) << f;
        EXPECT_NEAR(Cover(11, 12), 1.0f, 1e-6f) << f;
    }
    // A slanted edge gives each pixel it crosses the area right of it: here 1/2 per pixel.
    frame.Clear(Color::Black());
    Path wedge;
    const Vector2 tri[] = {{0, 0}, {40, 40}, {0, 40}};
    wedge.AddContour(tri);
    Fill(wedge);
    EXPECT_NEAR(Cover(20, 20), 0.5f, 1.0f / 255);
    EXPECT_NEAR(Cover(10, 20), 1.0f, 1e-6f);
    EXPECT_EQ(Cover(30, 20), 0.0f);
    EXPECT_NEAR(TotalCover(), 800.0f, 0.5f);
}

TEST_F(RasterizerTest, CircleCoversItsArea) {
    for (float r : {3.0f, 7.5f, 20.0f, 29.0f}) {
        frame.Clear(Color::Black());
        Path circle;
        circle.AddCircle({32.3f, 31.7f}, r);
        Fill(circle);
        float area = Mathf::PI * r * r;
        EXPECT_NEAR(TotalCover(), area, std::max(0.005f * area, 0.5f)) << r;
        EXPECT_EQ(Cover(32, 31), 1.0f) << r;
    }
}

TEST_F(RasterizerTest, NonZeroWindingFillsOverlaps) {
    // A five-pointed star drawn as one self-crossing contour: its centre has winding 2, which
    // even-odd would leave empty.
    Path star;
    for (int i = 0; i < 5; ++i) {
        float a = -Mathf::PI / 2 + i * 4.0f * Mathf::PI / 5.0f;
        star.LineTo({32 + 28 * std::cos(a), 32 + 28 * std::sin(a)});
    }
    Fill(star);
    EXPECT_EQ(Cover(32, 33), 1.0f);
    EXPECT_EQ(Cover(32, 12), 1.0f); // in the top point, winding 1
    EXPECT_EQ(Cover(2, 62), 0.0f);

    // The same shapes overlapping in one path fill as their union...
    frame.Clear(Color::Black());
    Path two;
    two.AddCircle({26, 32}, 12);
    two.AddCircle({38, 32}, 12);
    Fill(two);
    EXPECT_EQ(Cover(32, 32), 1.0f);
    // ...and a ring winds its hole the other way.
    frame.Clear(Color::Black());
    Path ring;
    ring.AddRing({32, 32}, 10, 20);
    Fill(ring);
    EXPECT_EQ(Cover(32, 32), 0.0f);
    EXPECT_EQ(Cover(32, 17), 1.0f);
    EXPECT_NEAR(TotalCover(), Mathf::PI * (400 - 100), 0.005f * Mathf::PI * 300);
}

TEST_F(RasterizerTest, ClipRectangleLimitsDrawing) {
    raster.SetClipRect({10, 12, 20, 16});
    // Larger than the clip on every side, and than the frame.
    Fill(Box(-100, -100, 200, 200));
    EXPECT_NEAR(TotalCover(), 20.0f * 16.0f, 1e-3f);
    EXPECT_EQ(Cover(10, 12), 1.0f);
    EXPECT_EQ(Cover(29, 27), 1.0f);
    EXPECT_EQ(Cover(9, 12), 0.0f);
    EXPECT_EQ(Cover(30, 27), 0.0f);
    EXPECT_EQ(Cover(10, 28), 0.0f);

    // A shape crossing the clip's right side still fills to it; one left of the clip still
    // shapes the winding of what lies inside.
    frame.Clear(Color::Black());
    Fill(Box(20.5f, 0, 90, 64));
    EXPECT_EQ(Cover(29, 20), 1.0f);
    EXPECT_NEAR(Cover(20, 20), 0.5f, 1.0f / 255);
    EXPECT_NEAR(TotalCover(), 9.5f * 16.0f, 0.1f);

    raster.ResetClipRect();
    frame.Clear(Color::Black());
    Fill(Box(-100, -100, 200, 200));
    EXPECT_NEAR(TotalCover(), 64.0f * 64.0f, 1e-3f);
}

TEST_F(RasterizerTest, ClipFollowsATargetResizedLater) {
    raster.SetClipRect({0, 0, 64, 64});
    frame.Resize(16, 8);
    frame.Clear(Color::Black());
    Fill(Box(-10, -10, 100, 100));
    EXPECT_NEAR(TotalCover(), 16.0f * 8.0f, 1e-3f);
    EXPECT_EQ(raster.ClipRect(), (PixelRect{0, 0, 16, 8}));
}

TEST_F(RasterizerTest, TransformMovesAndScalesTheShape) {
    Path unit = Box(0, 0, 1, 1);
    Fill(unit, Affine2D::Translation({10.5f, 20}) * Affine2D::Scale({8, 4}));
    EXPECT_NEAR(TotalCover(), 32.0f, 0.1f);
    EXPECT_NEAR(Cover(10, 21), 0.5f, 1.0f / 255);
    EXPECT_EQ(Cover(17, 23), 1.0f);
    EXPECT_NEAR(Cover(18, 23), 0.5f, 1.0f / 255);
    EXPECT_EQ(Cover(12, 24), 0.0f);
    // A quarter turn about the origin maps x onto y.
    frame.Clear(Color::Black());
    Fill(Box(2, -30, 10, -20), Affine2D::Rotation(Mathf::PI / 2));
    EXPECT_NEAR(TotalCover(), 80.0f, 0.05f);
    EXPECT_EQ(Cover(25, 5), 1.0f);
}

TEST_F(RasterizerTest, BlendsStraightAlphaSourceOver) {
    Path all = Box(0, 0, 64, 64);
    raster.FillPath(all, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(frame.At(5, 5), (Framebuffer::Pixel{128, 128, 128, 255}));

    // Onto transparent pixels the colour stays and only alpha is partial.
    frame.Clear(Color::Clear());
    raster.FillPath(all, Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(frame.At(5, 5), (Framebuffer::Pixel{255, 128, 0, 128}));

    // Half red over half blue: alpha 0.5 + 0.5 * 0.5, colour weighted 2:1.
    frame.Clear(Color(0, 0, 1, 128 / 255.0f));
    raster.FillPath(all, Color(1, 0, 0, 128 / 255.0f));
    Framebuffer::Pixel p = frame.At(5, 5);
    EXPECT_EQ(p.a, 192);
    EXPECT_NEAR(p.r, 170, 1);
    EXPECT_NEAR(p.b, 85, 1);
    EXPECT_EQ(p.g, 0);

    // Fully transparent colour changes nothing.
    frame.Clear(Color::Black());
    raster.FillPath(all, Color(1, 1, 1, 0));
    EXPECT_EQ(TotalCover(), 0.0f);
}

TEST_F(RasterizerTest, VerticalGradientRunsFromTopToBottom) {
    raster.FillVerticalGradient(0, Color(0, 0, 0), 64, Color(1, 1, 1));
    auto rowMean = [&](int y) {
        float sum = 0;
        for (int x = 0; x < 64; ++x)
            sum += frame.At(x, y).r;
        return sum / 64.0f;
    };
    EXPECT_NEAR(rowMean(0), 255.0f * 0.5f / 64.0f, 1.0f);
    EXPECT_NEAR(rowMean(63), 255.0f * 63.5f / 64.0f, 1.0f);
    for (int y = 1; y < 64; ++y)
        EXPECT_GT(rowMean(y), rowMean(y - 1)) << y;
    EXPECT_EQ(frame.At(3, 40).a, 255);
}

TEST_F(RasterizerTest, TrianglesSharingEdgesShowNoSeam) {
    // A fan of triangles around a centre, wound both ways, some listed twice (front and back).
    std::vector<Vector2> v = {{32.2f, 31.7f}};
    std::vector<int> idx;
    const int n = 13;
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * i / n;
        v.push_back({32.2f + 25 * std::cos(a), 31.7f + 25 * std::sin(a)});
    }
    for (int i = 0; i < n; ++i) {
        int a = 1 + i, b = 1 + (i + 1) % n;
        if (i % 2)
            idx.insert(idx.end(), {0, a, b});
        else
            idx.insert(idx.end(), {0, b, a});
        if (i % 3 == 0) idx.insert(idx.end(), {0, a, b});
    }
    raster.FillTriangles(v, idx, Color::White());
    float polygon = 0.5f * n * 25 * 25 * std::sin(2 * Mathf::PI / n);
    EXPECT_NEAR(TotalCover(), polygon, 0.5f);
    for (int i = 0; i < n; ++i) { // along every inner edge
        float a = 2 * Mathf::PI * i / n;
        for (float r : {5.0f, 12.0f, 18.0f}) {
            int x = static_cast<int>(32.2f + r * std::cos(a)), y = static_cast<int>(31.7f + r * std::sin(a));
            EXPECT_EQ(Cover(x, y), 1.0f) << i << " " << r;
        }
    }
    // The same with per-vertex colours: a grey scale from the centre outward, no seam either.
    frame.Clear(Color::Black());
    std::vector<Color> colors(v.size(), Color::White());
    raster.FillTriangles(v, idx, colors, Color::White());
    EXPECT_NEAR(TotalCover(), polygon, 0.5f);
    colors[0] = Color::Black();
    frame.Clear(Color(1, 0, 0));
    raster.FillTriangles(v, idx, colors, Color::White());
    EXPECT_LT(frame.At(32, 31).r, 40);
    EXPECT_GT(frame.At(32, 10).r, 160);
    EXPECT_EQ(frame.At(32, 10).r, frame.At(32, 10).g);
}

TEST_F(RasterizerTest, VertexColoursInterpolate) {
    const Vector2 v[] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    const Color c[] = {Color::Red(), Color(0, 0, 1), Color(0, 0, 1), Color::Red()};
    raster.FillTriangles(v, idx, c, Color::White());
    Framebuffer::Pixel left = frame.At(1, 30), mid = frame.At(32, 30), right = frame.At(62, 30);
    EXPECT_GT(left.r, 240);
    EXPECT_GT(right.b, 240);
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_NEAR(mid.b, 128, 3);
    // Colours that do not match the vertices draw in the tint.
    frame.Clear(Color::Black());
    const Color few[] = {Color::Red()};
    raster.FillTriangles(v, idx, few, Color(0, 1, 0));
    EXPECT_EQ(frame.At(30, 30), (Framebuffer::Pixel{0, 255, 0, 255}));
}

TEST_F(RasterizerTest, PolylineCoversItsWidth) {
    const Vector2 straight[] = {{10, 32}, {50, 32}};
    Path butt;
    butt.AddPolyline(straight, 8, Path::Join::Round, Path::Cap::Butt);
    Fill(butt);
    EXPECT_NEAR(TotalCover(), 40.0f * 8.0f, 0.5f);

    frame.Clear(Color::Black());
    Path round;
    round.AddPolyline(straight, 8, Path::Join::Round, Path::Cap::Round);
    Fill(round);
    EXPECT_NEAR(TotalCover(), 320.0f + Mathf::PI * 16.0f, 1.5f);

    // A right angle: the miter fills the outer corner square, the round join a quarter disc.
    const Vector2 corner[] = {{10, 10}, {40, 10}, {40, 40}};
    const float legs = 30 * 8 + 30 * 8 - 16; // inner overlap counted once
    frame.Clear(Color::Black());
    Path miter;
    miter.AddPolyline(corner, 8, Path::Join::Miter, Path::Cap::Butt);
    Fill(miter);
    EXPECT_NEAR(TotalCover(), legs + 16.0f, 1.0f);
    EXPECT_EQ(Cover(43, 7), 1.0f);
    frame.Clear(Color::Black());
    Path bend;
    bend.AddPolyline(corner, 8, Path::Join::Round, Path::Cap::Butt);
    Fill(bend);
    EXPECT_NEAR(TotalCover(), legs + Mathf::PI * 4.0f, 1.0f);
}

TEST_F(RasterizerTest, SelfCrossingPolylineFillsItsUnion) {
    // A loop that crosses itself, and a closed square outline with its hole.
    const Vector2 loop[] = {{5, 30}, {50, 30}, {50, 10}, {30, 10}, {30, 55}};
    Path line;
    line.AddPolyline(loop, 6);
    Fill(line);
    EXPECT_EQ(Cover(30, 30), 1.0f); // where it crosses
    EXPECT_EQ(Cover(40, 20), 0.0f); // inside the loop
    EXPECT_EQ(Cover(45, 30), 1.0f);

    frame.Clear(Color::Black());
    const Vector2 square[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    Path outline;
    outline.AddPolyline(square, 4, Path::Join::Miter, Path::Cap::Round, true);
    Fill(outline);
    EXPECT_EQ(Cover(30, 30), 0.0f);
    EXPECT_EQ(Cover(30, 10), 1.0f);
    EXPECT_EQ(Cover(9, 9), 1.0f); // mitred corner
    EXPECT_NEAR(TotalCover(), 44.0f * 44.0f - 36.0f * 36.0f, 1.0f);
}

TEST_F(RasterizerTest, DegenerateInputDrawsWhatItCanAndNeverCrashes) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Path empty;
    Fill(empty);
    Path point, pair;
    point.MoveTo({10, 10});
    pair.MoveTo({10, 10});
    pair.LineTo({20, 20});
    Fill(point);
    Fill(pair);
    EXPECT_EQ(TotalCover(), 0.0f);

    Path bad;
    const Vector2 withNan[] = {{10, 10}, {nan, 20}, {40, 10}, {40, 40}, {10, 40}};
    bad.AddContour(withNan); // the NaN point is dropped: the square remains
    const Vector2 allNan[] = {{nan, nan}, {nan, 1}, {1, nan}};
    bad.AddContour(allNan);
    const Vector2 infinite[] = {{inf, 0}, {-inf, 5}, {0, inf}};
    bad.AddContour(infinite);
    bad.AddCircle({nan, 3}, 5);
    bad.AddCircle({3, 3}, nan);
    bad.AddRoundedBox({3, 3}, {nan, inf}, 2);
    bad.AddPolyline(withNan, nan);
    bad.AddArc({3, 3}, 1, inf, 0, 1);
    Fill(bad);
    EXPECT_NEAR(TotalCover(), 900.0f, 0.5f);

    // Huge coordinates: a triangle far larger than the frame covers it all.
    frame.Clear(Color::Black());
    Path huge;
    const Vector2 big[] = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {0, 1e30f}};
    huge.AddContour(big);
    Fill(huge);
    const Vector2 far[] = {{-3e7f, -2e7f}, {4e7f, 1e3f}, {-1e7f, 5e7f}};
    huge.Clear();
    huge.AddContour(far);
    Fill(huge);
    huge.Clear();
    huge.AddCircle({1e20f, 1e20f}, 1e25f);
    Fill(huge);
    EXPECT_EQ(Cover(0, 0), 1.0f);
    EXPECT_EQ(Cover(63, 63), 1.0f);

    // Bad transforms, colours, meshes and masks.
    frame.Clear(Color::Black());
    Path box = Box(5, 5, 20, 20);
    Fill(box, {nan, 0, 0, 1, 0, 0});
    Fill(box, Affine2D::Scale({0, 0}));
    raster.FillPath(box, Color(nan, nan, nan, nan));
    const Vector2 verts[] = {{0, 0}, {nan, 5}, {5, 5}};
    const int indices[] = {0, 1, 2, 0, 2, 7, -1, 0, 2, 0, 2};
    raster.FillTriangles(verts, indices, Color::White());
    raster.FillTriangles({}, indices, Color::White());
    raster.FillMask(-5, -5, 10, 10, nullptr, 10, Color::White());
    raster.SetClipRect({40, 40, -5, 3});
    Fill(box);
    raster.FillVerticalGradient(nan, Color::White(), nan, Color::White());
    EXPECT_EQ(TotalCover(), 0.0f);

    Framebuffer none;
    Rasterizer nothing(none);
    nothing.FillPath(box, Color::White());
    nothing.FillVerticalGradient(0, Color::White(), 1, Color::White());
}

TEST_F(RasterizerTest, MaskBlendsCoverageWithinTheClip) {
    const std::uint8_t mask[] = {255, 128, 0, 64, 255, 255};
    raster.FillMask(62, 0, 3, 2, mask, 3, Color::White()); // runs off the right side
    EXPECT_EQ(frame.At(62, 0).r, 255);
    EXPECT_EQ(frame.At(63, 0).r, 128);
    EXPECT_EQ(frame.At(62, 1).r, 64);
    EXPECT_EQ(frame.At(63, 1).r, 255);
    EXPECT_NEAR(TotalCover(), (255 + 128 + 64 + 255) / 255.0f, 1e-4f);
}

} // namespace
