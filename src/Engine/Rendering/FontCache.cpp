/*
 * Lays out, measures and draws UTF-8 text with a regular, a bold and a fallback font, each opened
 * when first needed. Layout decodes the text, picks a font per code point and reports glyphs and
 * line ends through two callbacks. Measure and DrawText both run on it, so the measured advances
 * are those used for drawing. Line spacing comes from one primary font, whichever font supplies
 * the glyphs.
 */
#include "Engine/Rendering/FontCache.h"

#include "Engine/Rendering/Font.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace Engine::Rendering {

namespace {
constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point and advances i; malformed bytes give U+FFFD and skip one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return Replacement;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    i += static_cast<size_t>(extra) + 1;
    // Rejects overlong forms, surrogates and values beyond Unicode: C0 80 decodes to 0, below the
    // 0x80 a two-byte form must reach. Here i is already past the whole sequence, so it yields a
    // single U+FFFD.
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
    return cp;
}

int PixelSize(float size) {
    if (!(size >= 1.0f)) return 1; // also NaN
    // Capped before lround so that infinity and huge sizes fit an int; ClampSize then applies the
    // real limit. 16.5 gives 17.
    return Font::ClampSize(static_cast<int>(std::lround(std::min(size, 4096.0f))));
}
} // namespace

FontCache::FontCache() : FontCache(DefaultRegular, DefaultBold, DefaultFallback) {}

FontCache::FontCache(std::string regular, std::string bold, std::string fallback)
    : _regular(std::move(regular)), _bold(std::move(bold)), _fallback(std::move(fallback)) {}

FontCache::~FontCache() = default;

Font& FontCache::GetFont(const std::string& path, bool syntheticBold) {
    auto& slot = _fonts[{path, syntheticBold}];
    // A font that failed to open fills its slot too, so the file is not tried, or its error
    // logged, again.
    if (!slot) slot = std::make_unique<Font>(path, syntheticBold);
    return *slot;
}

Font* FontCache::Pick(char32_t codePoint, bool bold) {
    Font* candidates[3] = {};
    int n = 0;
    // Only an opened face gets a synthetic-bold twin, so a missing file is reported once.
    auto add = [&](const std::string& path, bool synthetic) {
        if (!GetFont(path, false).IsValid()) return;
        candidates[n++] = &GetFont(path, synthetic);
    };
    // A real bold face is preferred; if it does not open, the regular one is emboldened. The
    // fallback is emboldened in both cases.
    if (bold) {
        if (GetFont(_bold, false).IsValid())
            add(_bold, false);
        else
            add(_regular, true);
        add(_fallback, true);
    } else {
        add(_regular, false);
        add(_fallback, false);
    }
    if (n == 0) return nullptr;
    for (int k = 0; k < n; ++k)
        if (candidates[k]->HasGlyph(codePoint)) return candidates[k];
    return candidates[0]; // draws the missing-glyph box
}

Font* FontCache::Primary(bool bold) {
    // Null when no candidate font opens; a font lacking 'A' can still be returned, as the first
    // candidate.
    return Pick(U'A', bold);
}

// Calls lineEnd for each line, the last and empty ones included: an empty string reports one line,
// "a\n" two. The width passed is the final pen position, advances plus kerning, not the extent of
// the ink.
template <class GlyphFn, class LineFn>
void FontCache::Layout(std::string_view utf8, int size, bool bold, GlyphFn&& glyph, LineFn&& lineEnd) {
    int pen = 0, line = 0;
    Font* previousFont = nullptr;
    char32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        if (cp == U'\n') {
            lineEnd(line++, pen);
            pen = 0;
            previousFont = nullptr;
            continue;
        }
        // Control characters are dropped without touching the previous glyph, so the glyphs on
        // either side still kern.
        if (cp < 0x20 || cp == 0x7F) continue;
        Font* font = Pick(cp, bold);
        if (!font) continue;
        const Font::Glyph* g = font->GetGlyph(cp, size);
        if (!g) continue;
        // Kerning is defined within one face, so a change of font or a new line gets none. It
        // moves the pen before the callback so that the glyph lands at its kerned place.
        if (font == previousFont) pen += font->Kerning(previous, cp, size);
        glyph(*font, *g, pen, line);
        pen += g->advance;
        previousFont = font;
        previous = cp;
    }
    lineEnd(line, pen);
}

FontCache::TextSize FontCache::Measure(std::string_view utf8, float size, bool bold) {
    TextSize result;
    Font* primary = Primary(bold);
    if (!primary) return result;
    int px = PixelSize(size);
    Font::Metrics metrics = primary->GetMetrics(px);
    int widest = 0;
    Layout(
        utf8, px, bold, [](Font&, const Font::Glyph&, int, int) {},
        [&](int line, int width) {
            widest = std::max(widest, width);
            result.lines = line + 1;
        });
    result.width = static_cast<float>(widest);
    result.lineHeight = static_cast<float>(metrics.lineHeight);
    result.ascent = static_cast<float>(metrics.ascent);
    result.height = result.lineHeight * static_cast<float>(result.lines);
    return result;
}

float FontCache::LineHeight(float size, bool bold) {
    Font* primary = Primary(bold);
    return primary ? static_cast<float>(primary->GetMetrics(PixelSize(size)).lineHeight) : 0.0f;
}

float FontCache::Ascent(float size, bool bold) {
    Font* primary = Primary(bold);
    return primary ? static_cast<float>(primary->GetMetrics(PixelSize(size)).ascent) : 0.0f;
}

void FontCache::DrawText(Rasterizer& target, std::string_view utf8, Vector2 origin, const Style& style) {
    Font* primary = Primary(style.bold);
    // Written as a negated comparison so that a NaN alpha is skipped as well.
    if (!primary || !(style.color.a > 0.0f)) return;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    const int px = PixelSize(style.size);
    const int lineHeight = primary->GetMetrics(px).lineHeight;
    // Far-off text is skipped before the conversion to int could overflow.
    if (std::fabs(origin.x) > 1e8f || std::fabs(origin.y) > 1e8f) return;
    // The origin lies on the baseline of the first line. It is rounded once, here, so the integer
    // pen offsets keep glyphs on whole pixels.
    const int x0 = static_cast<int>(std::lround(origin.x)), y0 = static_cast<int>(std::lround(origin.y));
    Layout(
        utf8, px, style.bold,
        [&](Font&, const Font::Glyph& g, int pen, int line) {
            if (g.coverage.empty()) return;
            target.FillMask(x0 + pen + g.left, y0 + line * lineHeight + g.top, g.width, g.height,
                            g.coverage.data(), g.width, style.color);
        },
        [&](int line, int width) {
            if (!style.underline || width <= 0) return;
            // At 32 pixels the bar is 2 thick and starts 3 below the baseline (3.2 rounded); the
            // minimum of 1 keeps it visible at small sizes. It is drawn at the line end because
            // the width is not known before.
            float thickness = std::max(1.0f, std::round(static_cast<float>(px) / 16.0f));
            float offset = std::max(1.0f, std::round(static_cast<float>(px) * 0.1f));
            float top = static_cast<float>(y0 + line * lineHeight) + offset;
            Path bar;
            bar.AddBox({static_cast<float>(x0) + width * 0.5f, top + thickness * 0.5f},
                       {static_cast<float>(width), thickness});
            target.FillPath(bar, style.color);
        });
}

} // namespace Engine::Rendering
