/*
 * Measures and draws real text, then checks the sizes and the pixels left in a framebuffer. Text
 * is drawn in white on black, and InkOf finds the box and the number of pixels with any red, which
 * is compared with what Measure promised. Latin letters and kana are both used because the default
 * face lacks kana and a fallback face must supply them. The last tests cover missing font files
 * and the glyph cache of a single font.
 */
#include "Engine/Rendering/FontCache.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Font.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Rasterizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Rendering;

namespace {

struct Bounds {
    // Starts inside out, so the first inked pixel sets all four edges. With no ink the edges mean
    // nothing and count stays 0.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
};

Bounds InkOf(const Framebuffer& f) {
    Bounds b;
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x)
            if (f.At(x, y).r > 0) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

class FontCacheTest : public ::testing::Test {
protected:
    // The rasterizer is built on the frame, so frame must stay declared before raster: members are
    // constructed in the order of their declaration.
    FontCacheTest() : frame(400, 120), raster(frame) { frame.Clear(Color::Black()); }
    FontCache fonts;
    Framebuffer frame;
    Rasterizer raster;
};

TEST_F(FontCacheTest, MeasuresLatinAndJapanese) {
    FontCache::TextSize latin = fonts.Measure("Stage 1", 32);
    // Loose limits for seven characters at 32 pixels: wider than 48 and narrower than 224,
    // whatever the exact letter widths.
    EXPECT_GT(latin.width, 3 * 16.0f);
    EXPECT_LT(latin.width, 7 * 32.0f);
    EXPECT_GT(latin.ascent, 20.0f);
    EXPECT_GE(latin.lineHeight, 32.0f);
    EXPECT_EQ(latin.lines, 1);
    EXPECT_EQ(latin.height, latin.lineHeight);
    // The Latin face has no kana: these come from the fallback face, about one em each.
    FontCache::TextSize kana = fonts.Measure("ステージクリア！", 32);
    EXPECT_GE(kana.width, 6 * 32.0f);
    EXPECT_LE(kana.width, 9 * 32.0f);
    EXPECT_GT(fonts.Measure("Stage 1", 32, true).width, latin.width);
    // Doubling the size need not double the width exactly, so a tenth of the smaller width is
    // allowed either way.
    EXPECT_NEAR(fonts.Measure("Stage 1", 64).width, 2 * latin.width, 0.1f * latin.width);
    FontCache::TextSize two = fonts.Measure("Stage\n12", 20);
    EXPECT_EQ(two.lines, 2);
    EXPECT_EQ(two.height, 2 * two.lineHeight);
    // The width of several lines is that of the widest one, here "Stage" and not "12".
    EXPECT_EQ(two.width, fonts.Measure("Stage", 20).width);
    EXPECT_EQ(fonts.Measure("", 20).width, 0.0f);
    // Malformed UTF-8 measures as replacement characters rather than failing.
    EXPECT_GT(fonts.Measure("\xff\xfe ok \xe3\x82", 20).width, fonts.Measure(" ok ", 20).width);
}

TEST_F(FontCacheTest, DrawsInsideTheMeasuredBox) {
    const Vector2 origin = {20, 60};
    FontCache::Style style{32, Color::White(), false, false};
    for (const char* text : {"Stage 1", "ステージクリア！"}) {
        frame.Clear(Color::Black());
        fonts.DrawText(raster, text, origin, style);
        FontCache::TextSize size = fonts.Measure(text, 32);
        Bounds ink = InkOf(frame);
        ASSERT_GT(ink.count, 100) << text;
        // The origin is the left end of the baseline, not a corner: the box reaches from origin.y
        // - ascent down to that plus lineHeight. The pixel or two of slack lets glyph edges stick
        // out a little.
        EXPECT_GE(ink.x0, origin.x - 2) << text;
        EXPECT_LE(ink.x1, origin.x + size.width + 2) << text;
        EXPECT_GE(ink.y0, origin.y - size.ascent - 1) << text;
        EXPECT_LE(ink.y1, origin.y + size.lineHeight - size.ascent + 1) << text;
    }
}

TEST_F(FontCacheTest, FallbackGlyphsAreRealGlyphs) {
    // Two different kana must not both come out as the same missing-glyph box.
    FontCache::Style style{40, Color::White(), false, false};
    fonts.DrawText(raster, "ス", {10, 60}, style);
    // A copy of the pixels, kept because the frame is cleared for the second glyph.
    Framebuffer first = frame;
    frame.Clear(Color::Black());
    fonts.DrawText(raster, "ク", {10, 60}, style);
    int differing = 0;
    // At size 40 a glyph drawn from x = 10 fits well within the first 80 columns. Two identical
    // boxes would give a difference of 0.
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < 80; ++x)
            differing += frame.At(x, y).r != first.At(x, y).r;
    EXPECT_GT(differing, 50);
}

TEST_F(FontCacheTest, UnderlineAndBold) {
    // Counts inked pixels from the given row down. Rows grow downwards, so row 61 is the first
    // below the baseline at 60, where "ace" leaves room for an underline to show up.
    auto inkBelow = [&](int row) {
        int n = 0;
        for (int y = row; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                n += frame.At(x, y).r > 0;
        return n;
    };
    FontCache::Style plain{30, Color::White(), false, false};
    fonts.DrawText(raster, "ace", {10, 60}, plain); // no descenders
    const int plainBelow = inkBelow(61);
    const int plainInk = InkOf(frame).count;
    frame.Clear(Color::Black());
    fonts.DrawText(raster, "ace", {10, 60}, {30, Color::White(), false, true});
    EXPECT_GT(inkBelow(61), plainBelow + 20);
    frame.Clear(Color::Black());
    fonts.DrawText(raster, "ace", {10, 60}, {30, Color::White(), true, false});
    EXPECT_GT(InkOf(frame).count, plainInk);
}

TEST(FontCacheMissing, LogsOnceAndDrawsNothing) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so the previous one has to be put back before this test
    // returns.
    auto previous = Debug::SetSink([&](LogType, std::string_view line) { lines.emplace_back(line); });
    {
        const std::string missing = "/nonexistent/inkguard-font.ttf";
        // All three faces point to the same missing file, so neither a bold face nor a fallback
        // can step in.
        FontCache fonts(missing, missing, missing);
        Framebuffer frame(50, 50);
        frame.Clear(Color::Black());
        Rasterizer raster(frame);
        for (int i = 0; i < 3; ++i) {
            // The three rounds draw plain, bold and underlined; not even the underline may leave
            // ink when the font is missing.
            fonts.DrawText(raster, "Stage 1 ステージ", {5, 30}, {20, Color::White(), i == 1, i == 2});
            EXPECT_EQ(fonts.Measure("Stage 1", 20).width, 0.0f);
            EXPECT_EQ(fonts.LineHeight(20), 0.0f);
        }
        EXPECT_EQ(InkOf(frame).count, 0);
        EXPECT_FALSE(fonts.GetFont(missing).IsValid());
        EXPECT_EQ(fonts.GetFont(missing).GetGlyph(U'A', 20), nullptr);
    }
    Debug::SetSink(previous);
    int mentions = 0;
    for (const std::string& line : lines)
        mentions += line.find("inkguard-font.ttf") != std::string::npos;
    // The failed load must be remembered: three faces, three rounds and the direct lookups
    // together give a single message.
    EXPECT_EQ(mentions, 1);
}

TEST(Font, CachesGlyphsPerSize) {
    Font font(FontCache::DefaultRegular);
    ASSERT_TRUE(font.IsValid());
    EXPECT_TRUE(font.HasGlyph(U'A'));
    EXPECT_FALSE(font.HasGlyph(U'ス'));
    const Font::Glyph* small = font.GetGlyph(U'A', 12);
    const Font::Glyph* large = font.GetGlyph(U'A', 48);
    ASSERT_TRUE(small && large);
    // Same address, not just equal content: the glyph comes from the cache, and adding size 48 has
    // not moved the one for size 12.
    EXPECT_EQ(font.GetGlyph(U'A', 12), small);
    EXPECT_GT(large->height, 2 * small->height);
    EXPECT_EQ(large->coverage.size(), static_cast<size_t>(large->width * large->height));
    EXPECT_LT(large->top, 0); // above the baseline
    const Font::Glyph* space = font.GetGlyph(U' ', 48);
    ASSERT_TRUE(space);
    // A space is a real glyph with no pixels that still moves the pen on. A null pointer is a
    // different answer, as the missing font above gives.
    EXPECT_TRUE(space->coverage.empty());
    EXPECT_GT(space->advance, 0);
    Font::Metrics m = font.GetMetrics(48);
    EXPECT_GT(m.ascent, 0);
    // Descent is a positive distance below the baseline, so it is added to the ascent, whereas a
    // glyph's top is negative when above it.
    EXPECT_GT(m.descent, 0);
    EXPECT_GE(m.lineHeight, m.ascent + m.descent);
}

} // namespace
