#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Rendering {

// One font file, opened at each pixel size in use, with its glyphs cached as 8-bit coverage.
// A pixel size is the em size in pixels; sizes are held to 1..512.
class Font {
public:
    struct Glyph {
        // Top-left of the bitmap relative to the pen on the baseline (top < 0 is above it).
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int advance = 0;
        std::vector<std::uint8_t> coverage; // width * height, rows top to bottom
    };
    struct Metrics {
        int ascent = 0;     // above the baseline
        int descent = 0;    // below the baseline, positive
        int lineHeight = 0; // baseline to baseline
    };

    // A missing or unreadable file logs one error and gives an invalid font, which has no glyphs.
    // A synthetic-bold font emboldens the outlines of a regular face.
    explicit Font(std::string path, bool syntheticBold = false);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& FilePath() const { return _path; }
    bool IsValid() const;
    bool IsSyntheticBold() const { return _syntheticBold; }
    bool HasGlyph(char32_t codePoint) const;

    // Nullptr when the font is invalid. A code point the font lacks gives its missing-glyph box.
    const Glyph* GetGlyph(char32_t codePoint, int pixelSize);
    Metrics GetMetrics(int pixelSize);
    // Extra advance between two glyphs of this font (usually negative or zero).
    int Kerning(char32_t left, char32_t right, int pixelSize);

    static int ClampSize(int pixelSize);

private:
    struct Impl;
    std::string _path;
    bool _syntheticBold;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine::Rendering
