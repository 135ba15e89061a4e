// Draws a sample frame with the software rasterizer and writes it as a PNG:
//   raster_demo [output.png]
#include "Engine/Math/Color.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/PngWriter.h"
#include "Engine/Rendering/Rasterizer.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace Engine;
using namespace Engine::Rendering;

namespace {

// Paints a 750 x 1334 scene from filled paths and one triangle mesh, then saves it as a PNG. Each
// helper adds one part of the picture through the shared rasterizer, and later fills cover earlier
// ones, so the order of calls in main is the depth order, from sky to figures. Coordinates are
// pixels with y growing downwards. Colours come from HTML strings, and one that can't be parsed
// turns red, which makes a typo easy to spot.
Color Hex(const char* html) {
    return Color::ParseHtml(html).value_or(Color::Red());
}

// The four shapes share one path because the fill is translucent: filled one by one, their
// overlaps would show as denser patches. `s` scales offsets and sizes alike, so the cloud keeps
// its form.
void Cloud(Rasterizer& r, Vector2 at, float s) {
    Path p;
    p.AddCircle(at, 34 * s);
    p.AddCircle(at + Vector2(40, 10) * s, 26 * s);
    p.AddCircle(at + Vector2(-38, 12) * s, 22 * s);
    p.AddRoundedBox(at + Vector2(0, 20) * s, Vector2(120, 30) * s, 15 * s);
    r.FillPath(p, Color(1, 1, 1, 0.85f));
}

void Hills(Rasterizer& r) {
    // A mesh with per-vertex colours: distant hills fading into the haze.
    std::vector<Vector2> v;
    std::vector<Color> c;
    std::vector<int> tris;
    const Color top = Hex("#9ED9A9"), base = Hex("#CFEFD8");
    const int n = 24;
    // Each of the 25 columns adds a crest vertex and then a base vertex, so crests have even
    // indices and bases odd ones. The two waves move the crest by at most 95, which keeps y
    // between 785 and 975, above the base at 1000.
    for (int i = 0; i <= n; ++i) {
        float x = 750.0f * static_cast<float>(i) / n;
        float y = 880 - 60 * std::sin(x * 0.011f + 0.6f) - 35 * std::sin(x * 0.027f);
        v.push_back({x, y});
        c.push_back(top);
        v.push_back({x, 1000});
        c.push_back(base);
    }
    for (int i = 0; i < n; ++i) {
        // Two triangles fill the strip between neighbouring columns; for i = 0 they are (0, 2, 1)
        // and (1, 2, 3).
        int a = 2 * i;
        tris.insert(tris.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    r.FillTriangles(v, tris, c, Color::White());
}

void Ground(Rasterizer& r) {
    Path earth;
    // Spans x from -35 to 785 and y from 1000 to 1380, so the sides and the bottom run off the
    // frame and the rounded corners hardly show.
    earth.AddRoundedBox({375, 1190}, {820, 380}, 36);
    r.FillPathVerticalGradient(earth, 1000, Hex("#8C6A4E"), 1334, Hex("#6B4F3A"));
    // Grass: a band and a row of bumps, filled as one union.
    Path grass;
    grass.AddRoundedBox({375, 1016}, {820, 44}, 22);
    for (int i = 0; i < 13; ++i)
        grass.AddCircle({i * 64.0f, 1000}, 22);
    r.FillPath(grass, Hex("#6CC26F"));
    Path edge;
    // Covers y 1037 to 1043, a faint shade over the seam where the grass band ends at 1038.
    edge.AddBox({375, 1040}, {760, 6});
    r.FillPath(edge, Color(0, 0, 0, 0.10f));
}

void Boy(Rasterizer& r, Vector2 at) {
    Path body;
    body.AddRoundedBox(at + Vector2(0, 80), {74, 96}, 30);
    r.FillPath(body, Hex("#4D8FE8"));
    // Drawn after the body, whose top lies 32 below `at`, so the head of radius 52 hides the upper
    // 20 pixels of it.
    Path head;
    head.AddCircle(at, 52);
    r.FillPath(head, Hex("#FFD9B8"));
    Path outline;
    // Reaches one pixel past the head's radius, which leaves no skin-coloured rim outside the
    // outline.
    outline.AddRing(at, 48, 53);
    r.FillPath(outline, Hex("#3A3340"));
    Path eyes;
    eyes.AddEllipse(at + Vector2(-18, -4), {6, 8});
    eyes.AddEllipse(at + Vector2(18, -4), {6, 8});
    r.FillPath(eyes, Hex("#3A3340"));
    Path cheeks;
    cheeks.AddCircle(at + Vector2(-30, 14), 9);
    cheeks.AddCircle(at + Vector2(30, 14), 9);
    r.FillPath(cheeks, Color(1.0f, 0.55f, 0.55f, 0.5f));
    // The middle point is 8 pixels lower than the ends, which bends the mouth into a smile.
    const Vector2 smile[] = {at + Vector2(-14, 18), at + Vector2(0, 26), at + Vector2(14, 18)};
    Path mouth;
    mouth.AddPolyline(smile, 5, Path::Join::Round, Path::Cap::Round);
    r.FillPath(mouth, Hex("#3A3340"));
}

void Bomb(Rasterizer& r, Vector2 at) {
    Path body;
    body.AddCircle(at, 46);
    r.FillPath(body, Hex("#2E2E36"));
    Path shine;
    shine.AddEllipse(at + Vector2(-16, -18), {12, 8});
    r.FillPath(shine, Color(1, 1, 1, 0.35f));
    Path cap;
    cap.AddRoundedBox(at + Vector2(18, -44), {26, 18}, 5);
    // Read from right to left: the cap's centre moves to the origin, turns by 0.6 radians (about
    // 34 degrees) and moves back. A bare rotation would swing the cap around the frame's origin
    // instead.
    r.FillPath(cap, Hex("#55555F"),
               Affine2D::Translation(at + Vector2(18, -44)) * Affine2D::Rotation(0.6f) *
                   Affine2D::Translation(-(at + Vector2(18, -44))));
    const Vector2 fuse[] = {at + Vector2(26, -52), at + Vector2(40, -74), at + Vector2(58, -80)};
    Path f;
    f.AddPolyline(fuse, 5, Path::Join::Round, Path::Cap::Round);
    r.FillPath(f, Hex("#A07850"));
    Path spark;
    // Centred close to the last fuse point and drawn after it, so it covers the tip.
    spark.AddCircle(at + Vector2(60, -82), 9);
    r.FillPath(spark, Hex("#FFB13B"));
    Path core;
    core.AddCircle(at + Vector2(60, -82), 4);
    r.FillPath(core, Hex("#FFF3A0"));
}

void Coin(Rasterizer& r, Vector2 at) {
    Path disc;
    disc.AddCircle(at, 26);
    r.FillPath(disc, Hex("#FFCE3A"));
    Path ring;
    ring.AddRing(at, 18, 23);
    r.FillPath(ring, Hex("#F0A91C"));
    Path star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, with radii 11 and 5 in turn, make a
        // five-pointed star. Point 0 is at (0, -11) from the centre, point 1 at about (2.9, -4).
        float a = -Mathf::PI / 2 + i * Mathf::PI / 5;
        float rad = i % 2 == 0 ? 11.0f : 5.0f;
        star.LineTo(at + Vector2(std::cos(a), std::sin(a)) * rad);
    }
    r.FillPath(star, Hex("#FFF2B0"));
}

void DrawnLine(Rasterizer& r) {
    std::vector<Vector2> pts;
    for (int i = 0; i <= 80; ++i) {
        float t = static_cast<float>(i) / 80.0f;
        pts.push_back({110 + 520 * t, 780 + 70 * std::sin(t * 6.0f) - 40 * t});
    }
    Path shadow, line;
    shadow.AddPolyline(pts, 18, Path::Join::Round, Path::Cap::Round);
    line.AddPolyline(pts, 18, Path::Join::Round, Path::Cap::Round);
    // The same stroke moved 6 pixels down; it goes first so that the line lies on top of its
    // shadow.
    r.FillPath(shadow, Color(0, 0, 0, 0.12f), Affine2D::Translation({0, 6}));
    r.FillPath(line, Hex("#FF49D2"));
}

void Header(Rasterizer& r, FontCache& fonts) {
    Path pill;
    pill.AddRoundedBox({375, 96}, {300, 84}, 42);
    r.FillPath(pill, Color(0, 0, 0, 0.10f), Affine2D::Translation({0, 5}));
    r.FillPath(pill, Color(1, 1, 1, 0.92f));
    FontCache::Style title{44, Hex("#3A3340"), true, false};
    // Measured with the same size and flag as the style it is drawn in, or the text would sit off
    // centre.
    FontCache::TextSize size = fonts.Measure("Stage 1", title.size, true);
    // The y value is the baseline: the top of the centred text plus its ascent. A text 40 high
    // with an ascent of 30 would get 96 - 20 + 30 = 106.
    fonts.DrawText(r, "Stage 1", {375 - size.width / 2, 96 - size.height / 2 + size.ascent}, title);

    // Round buttons with outlines.
    for (int i = 0; i < 2; ++i) {
        Vector2 at = {i == 0 ? 70.0f : 680.0f, 96};
        Path b;
        b.AddCircle(at, 38);
        r.FillPath(b, Hex("#FFFFFF"));
        Path o;
        o.AddRing(at, 34, 38);
        r.FillPath(o, Hex("#FF8FA3"));
    }
    // Retry arrow: an arc with an arrow head.
    Path arc;
    // Sweeps 4.5 radians, about 258 degrees, and leaves a gap in the circle; the arrow head sits
    // at its starting end.
    arc.AddArc({680, 96}, 13, 19, -2.6f, 1.9f);
    r.FillPath(arc, Hex("#FF6F8A"));
    Path head;
    const Vector2 tip[] = {{662, 88}, {680, 82}, {670, 70}};
    head.AddContour(tip);
    r.FillPath(head, Hex("#FF6F8A"), Affine2D::Translation({-3, -2}));
    // Pause bars.
    Path bars;
    bars.AddRoundedBox({62, 96}, {9, 30}, 4.5f);
    bars.AddRoundedBox({78, 96}, {9, 30}, 4.5f);
    r.FillPath(bars, Hex("#FF6F8A"));
}

void ClearPanel(Rasterizer& r, FontCache& fonts) {
    Path card;
    card.AddRoundedBox({375, 420}, {560, 270}, 40);
    r.FillPath(card, Color(0.2f, 0.1f, 0.3f, 0.18f), Affine2D::Translation({0, 10}));
    r.FillPath(card, Color(1, 1, 1, 0.95f));
    Path band;
    band.AddRoundedBox({375, 340}, {460, 86}, 43);
    // The gradient's limits are the band's own edges, 340 - 43 = 297 and 340 + 43 = 383; move the
    // band and they have to move too.
    r.FillPathVerticalGradient(band, 297, Hex("#FF9BB6"), 383, Hex("#FF6F8A"));
    FontCache::Style big{50, Color::White(), true, false};
    FontCache::TextSize s = fonts.Measure("ステージクリア！", big.size, true);
    fonts.DrawText(r, "ステージクリア！", {375 - s.width / 2, 340 - s.height / 2 + s.ascent}, big);
    FontCache::Style body{30, Hex("#6A6070"), false, false};
    const char* line = "Great line! +10 coins";
    s = fonts.Measure(line, body.size);
    fonts.DrawText(r, line, {375 - s.width / 2, 440}, body);
    FontCache::Style link{26, Hex("#4D8FE8"), false, true};
    s = fonts.Measure("Next stage", link.size);
    fonts.DrawText(r, "Next stage", {375 - s.width / 2, 505}, link);
    // The coins stand at x = 300, 375 and 450, centred on the frame and below the card, which ends
    // at y = 555.
    for (int i = 0; i < 3; ++i)
        Coin(r, {300.0f + i * 75.0f, 610});
}

} // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "raster_demo.png";
    Framebuffer frame(750, 1334);
    frame.Clear(Color::White());
    Rasterizer r(frame);
    FontCache fonts;

    // The sky ends at 1000, where the earth painted by Ground begins.
    r.FillVerticalGradient(0, Hex("#7CC8F2"), 1000, Hex("#E6F6FF"));
    Path sun;
    sun.AddCircle({610, 250}, 70);
    r.FillPath(sun, Color(1.0f, 0.93f, 0.6f, 0.9f));
    Path halo;
    halo.AddRing({610, 250}, 82, 96);
    r.FillPath(halo, Color(1.0f, 1.0f, 1.0f, 0.35f));
    Cloud(r, {150, 210}, 1.0f);
    Cloud(r, {520, 620}, 0.8f);
    Cloud(r, {120, 690}, 0.6f);
    Hills(r);
    // Follows the hills, since the grass has to cover their straight lower edge at 1000.
    Ground(r);
    Header(r, fonts);
    ClearPanel(r, fonts);
    DrawnLine(r);
    Boy(r, {250, 880});
    Bomb(r, {540, 930});

    if (!PngWriter::Write(out, frame)) return 1;
    std::printf("wrote %s\n", out);
    return 0;
}
