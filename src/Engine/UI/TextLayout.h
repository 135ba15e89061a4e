#pragma once

#include "Engine/Math/Color.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::Rendering {
class FontCache;
}

namespace Engine::UI {

// Lays styled text out in lines: wraps at spaces and between CJK characters (never before closing
// punctuation such as 、。」), breaks words that are wider than a line, and aligns the lines in a
// box. Everything is in pixels, y down from the top-left corner of the box.
class TextLayout {
public:
    // A run of text in one style.
    struct Span {
        std::string text;
        bool bold = false;
        bool underline = false;
        float sizeScale = 1.0f;    // of the base font size
        float absoluteSize = 0.0f; // units; replaces the base size when positive
        std::optional<Color> color;
        float lineHeight = 1.0f; // of the font's own line height
        std::string link;

        bool operator==(const Span&) const = default;
    };
    struct Settings {
        float fontSize = 32.0f; // base size, units
        float scale = 1.0f;     // pixels per unit
        bool bold = false;
        float lineSpacing = 1.0f;
        bool wrap = true;
        float boxWidth = 0.0f; // pixels
        float boxHeight = 0.0f;
        float alignX = 0.0f; // 0 left, 0.5 centre, 1 right
        float alignY = 0.0f; // 0 top, 0.5 middle, 1 bottom

        bool operator==(const Settings&) const = default;
    };
    // One drawn piece: a part of a span on one line.
    struct Piece {
        std::string text;
        float x = 0.0f;
        float baseline = 0.0f;
        float width = 0.0f;
        float top = 0.0f; // of its line
        float height = 0.0f;
        float size = 0.0f; // pixels
        bool bold = false;
        bool underline = false;
        std::optional<Color> color;
        std::string link;
    };
    struct Result {
        std::vector<Piece> pieces;
        float width = 0.0f; // of the widest line
        float height = 0.0f;
        int lines = 0;
    };

    static Result Layout(std::span<const Span> spans, const Settings& settings, Rendering::FontCache& fonts);
};

} // namespace Engine::UI
