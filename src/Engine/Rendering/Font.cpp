/*
 * Rasterises glyphs with FreeType and caches them as cropped 8-bit coverage. Impl owns the face,
 * one FT_Size per pixel size and the rendered glyphs; a non-null face is what makes a font valid.
 * The face has one active size at a time, so Use must succeed before metrics, kerning or Render
 * read from it. GetGlyph looks in the cache first and renders on a miss.
 */
#include "Engine/Rendering/Font.h"

#include "Engine/Core/Debug.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <unordered_map>

namespace Engine::Rendering {

namespace {
constexpr int ProbeSize = 16;

// 26.6 fixed point to whole pixels.
int Ceil26(FT_Pos x) {
    // Rounds towards positive infinity: 64 gives 1, 65 gives 2, and -224 (-3.5 pixels) gives -3.
    return static_cast<int>(((x + 63) & -64) / 64);
}

// One FreeType library for all fonts: it is not thread-safe, and neither is the renderer that
// uses these fonts.
FT_Library Library() {
    // Runs once: a failed start is remembered as null and not retried. The library is not shut
    // down here, so fonts destroyed late can still release their faces.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
        return lib;
    }();
    return library;
}

// Unicode, preferring the full UCS-4 map over the 16-bit one.
void SelectUnicodeMap(FT_Face face) {
    FT_CharMap found = nullptr;
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap map = face->charmaps[i];
        // The pairs are platform and encoding ids from the font's cmap table. This loop searches
        // all the maps before the next one settles for less, so the order in the file does not
        // matter for the UCS-4 map. With no match at all, the map FreeType chose on opening stays.
        if (map->platform_id == 3 && map->encoding_id == 10) found = map;
    }
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0)
            found = map;
    }
    if (found) FT_Set_Charmap(face, found);
}
} // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    // One scaled size per pixel size; a null entry is a size that could not be set.
    std::unordered_map<int, FT_Size> sizes;
    std::unordered_map<std::uint64_t, Glyph> glyphs;

    ~Impl() {
        if (face) FT_Done_Face(face); // also frees its sizes
    }

    // Makes the face scaled to `size` the current one; false when that size cannot be had.
    bool Use(int size) {
        auto it = sizes.find(size);
        if (it == sizes.end()) {
            FT_Size scaled = nullptr;
            if (FT_New_Size(face, &scaled) == 0) {
                // FT_Set_Char_Size changes the face's active size, so the new one must be active
                // first or another cached size would be rescaled. Zero width means the same as the
                // height and zero resolution means 72 dpi, which makes points equal pixels.
                FT_Activate_Size(scaled);
                if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 0, 0) != 0) {
                    FT_Done_Size(scaled);
                    scaled = nullptr;
                }
            }
            // A failure is kept too, so a broken size is not retried every frame.
            it = sizes.emplace(size, scaled).first;
        }
        if (!it->second) return false;
        FT_Activate_Size(it->second);
        return true;
    }

    int Ascent() const { return Ceil26(FT_MulFix(face->ascender, face->size->metrics.y_scale)); }
    int Descent() const { return Ceil26(FT_MulFix(face->descender, face->size->metrics.y_scale)); }
    int LineSkip() const { return Ceil26(FT_MulFix(face->height, face->size->metrics.y_scale)); }
    // One extra pixel per ten of size: 32 gives 3, and below 10 it is 0, so a synthetic bold then
    // matches the regular face.
    int Overhang() const { return face->size->metrics.y_ppem / 10; }

    Glyph Render(char32_t codePoint, bool bold) const;
};

// Light hinting and 8-bit coverage, cropped to the pixels it covers. The line box of the size
// (ascent to descent, widened for glyphs that reach beyond it) bounds what is kept.
Font::Glyph Font::Impl::Render(char32_t codePoint, bool bold) const {
    Glyph glyph;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    const int overhang = bold ? Overhang() : 0;
    // Set before the early returns below, so a glyph without pixels, such as a space, still moves
    // the pen. One that failed to load above keeps advance 0.
    glyph.advance = Ceil26(slot->metrics.horiAdvance) + overhang;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return glyph;

    // A synthetic bold smears each row rightwards by the overhang, adding and clamping.
    const int width = static_cast<int>(bitmap.width) + overhang;
    const int rows = static_cast<int>(bitmap.rows);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * rows, 0);
    for (int y = 0; y < rows; ++y) {
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        std::copy(src, src + bitmap.width, row);
        // Runs right to left so that row[x - 1] still holds the previous pass's value. With an
        // overhang of 2, the row 100 0 0 becomes 100 100 0 and then 100 200 100.
        for (int pass = 0; pass < overhang; ++pass)
            for (int x = width - 1; x > 0; --x)
                row[x] = static_cast<std::uint8_t>(std::min(row[x] + row[x - 1], 255));
    }

    // The box starts inverted; if no pixel is covered, x1 stays at -1, below x0, and the glyph is
    // returned without coverage.
    int x0 = width, y0 = rows, x1 = -1, y1 = -1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y) * width + x] == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return glyph;
    glyph.left = slot->bitmap_left + x0;
    // FreeType's bitmap_top counts upwards from the baseline while rows count down, hence the sign
    // change: 12 with one blank row cropped gives -11.
    glyph.top = -slot->bitmap_top + y0;
    glyph.width = x1 - x0 + 1;
    glyph.height = y1 - y0 + 1;
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(y0 + y) * width + x0, glyph.width,
                    glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width);
    return glyph;
}

Font::Font(std::string path, bool syntheticBold)
    : _path(std::move(path)), _syntheticBold(syntheticBold), _impl(std::make_unique<Impl>()) {
    FT_Library library = Library();
    if (!library) {
        Debug::ForceError("Font: the font library did not start; no text");
        return;
    }
    if (FT_New_Face(library, _path.c_str(), 0, &_impl->face) != 0) {
        _impl->face = nullptr;
        Debug::ForceError("Font: cannot open '" + _path + "': not a readable font file");
        return;
    }
    SelectUnicodeMap(_impl->face);
    if (!FT_IS_SCALABLE(_impl->face) || !_impl->Use(ProbeSize)) {
        FT_Done_Face(_impl->face);
        // Must be null after the release: IsValid tests it, and ~Impl would otherwise free the
        // face twice.
        _impl->face = nullptr;
        Debug::ForceError("Font: cannot open '" + _path + "': not a scalable font");
    }
}

// Defined here because destroying _impl needs the complete Impl.
Font::~Font() = default;

bool Font::IsValid() const {
    return _impl->face != nullptr;
}

bool Font::HasGlyph(char32_t codePoint) const {
    return _impl->face && FT_Get_Char_Index(_impl->face, codePoint) != 0;
}

int Font::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, 1, 512);
}

const Font::Glyph* Font::GetGlyph(char32_t codePoint, int pixelSize) {
    if (!IsValid()) return nullptr;
    int size = ClampSize(pixelSize);
    // Size in the high half, code point in the low: size 16 and 'A' give 0x1000000041. Synthetic
    // bold needs no bit, being fixed for each Font.
    std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | codePoint;
    auto it = _impl->glyphs.find(key);
    if (it != _impl->glyphs.end()) return &it->second;
    if (!_impl->Use(size)) return nullptr;
    // Elements of an unordered_map do not move on a rehash and nothing erases them, so the pointer
    // holds as long as the Font lives. Glyphs that rendered empty are cached too.
    return &_impl->glyphs.emplace(key, _impl->Render(codePoint, _syntheticBold)).first->second;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    if (!IsValid() || !_impl->Use(ClampSize(pixelSize))) return {};
    // The descender is negative below the baseline, so it is negated to fit Metrics.
    return {_impl->Ascent(), -_impl->Descent(), _impl->LineSkip()};
}

int Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!IsValid() || !FT_HAS_KERNING(_impl->face) || !_impl->Use(ClampSize(pixelSize))) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(_impl->face, FT_Get_Char_Index(_impl->face, left),
                       FT_Get_Char_Index(_impl->face, right), FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    // FT_KERNING_DEFAULT gives a grid-fitted 26.6 distance, so the shift yields whole pixels: -64
    // becomes -1.
    return static_cast<int>(delta.x >> 6);
}

} // namespace Engine::Rendering
