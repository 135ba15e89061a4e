#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Engine::Rendering {

class Font;
class Rasterizer;

// The fonts text is drawn with: a regular and a bold Latin face, and a fallback face (CJK) used
// for every code point the Latin face lacks. Fonts are opened once per file; a missing file is
// logged once and text it would draw is left out.
class FontCache {
public:
    static constexpr const char* DefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* DefaultFallback = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

    struct Style {
        float size = 32.0f; // em size in pixels
        Color color = Color::Black();
        bool bold = false;
        bool underline = false;
    };
    struct TextSize {
        float width = 0.0f;      // of the widest line
        float height = 0.0f;     // lines * lineHeight
        float ascent = 0.0f;     // top of the first line to its baseline
        float lineHeight = 0.0f; // baseline to baseline
        int lines = 0;
    };

    FontCache();
    FontCache(std::string regular, std::string bold, std::string fallback);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of a file, opened on first use.
    Font& GetFont(const std::string& path, bool syntheticBold = false);

    // '\n' starts a new line; other control characters take no space.
    TextSize Measure(std::string_view utf8, float size, bool bold = false);
    float LineHeight(float size, bool bold = false);
    float Ascent(float size, bool bold = false);

    // The first line's baseline starts at origin (snapped to whole pixels, as glyphs are hinted
    // to the pixel grid); later lines go down by the line height.
    void DrawText(Rasterizer& target, std::string_view utf8, Vector2 origin, const Style& style);

private:
    Font* Primary(bool bold);
    Font* Pick(char32_t codePoint, bool bold);
    // glyph(font, glyph, penX, line) for each drawn glyph; lineEnd(line, width) after each line.
    template <class GlyphFn, class LineFn>
    void Layout(std::string_view utf8, int size, bool bold, GlyphFn&& glyph, LineFn&& lineEnd);

    std::string _regular, _bold, _fallback;
    std::map<std::pair<std::string, bool>, std::unique_ptr<Font>> _fonts;
};

} // namespace Engine::Rendering
