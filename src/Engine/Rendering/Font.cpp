#include "Engine/Rendering/Font.h"

#include "Engine/Core/Debug.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <unordered_map>

namespace Engine::Rendering {

struct Font::Impl {
    TTF_Font* probe = nullptr; // answers which code points exist
    std::unordered_map<int, TTF_Font*> sizes;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    bool ttfStarted = false;

    ~Impl() {
        for (auto& [size, face] : sizes)
            TTF_CloseFont(face);
        if (probe) TTF_CloseFont(probe);
        if (ttfStarted) TTF_Quit(); // counted: other users keep it running
    }
};

namespace {
constexpr int ProbeSize = 16;

Font::Glyph RenderGlyph(TTF_Font* face, char32_t codePoint) {
    Font::Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
    glyph.advance = advance;
    const SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
    SDL_Surface* surface = TTF_RenderGlyph32_Shaded(face, codePoint, white, black);
    if (!surface) return glyph; // e.g. a space: nothing to draw
    if (surface->format->BytesPerPixel != 1 || !surface->format->palette) {
        SDL_FreeSurface(surface);
        return glyph;
    }
    // The surface starts at the ascent line, and left of the pen when the glyph overhangs it.
    const SDL_Color* palette = surface->format->palette->colors;
    const int paletteSize = surface->format->palette->ncolors;
    auto at = [&](int x, int y) {
        int index = static_cast<const std::uint8_t*>(surface->pixels)[y * surface->pitch + x];
        return index < paletteSize ? palette[index].r : std::uint8_t{0};
    };
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (at(x, y) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0) {
        glyph.left = std::min(minX, 0) + x0;
        glyph.top = -TTF_FontAscent(face) + y0;
        glyph.width = x1 - x0 + 1;
        glyph.height = y1 - y0 + 1;
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = at(x0 + x, y0 + y);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}
} // namespace

Font::Font(std::string path, bool syntheticBold)
    : _path(std::move(path)), _syntheticBold(syntheticBold), _impl(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        Debug::ForceError("Font: the font library did not start (" + std::string(TTF_GetError()) +
                          "); no text");
        return;
    }
    _impl->ttfStarted = true;
    _impl->probe = TTF_OpenFont(_path.c_str(), ProbeSize);
    if (!_impl->probe) Debug::ForceError("Font: cannot open '" + _path + "': " + TTF_GetError());
}

Font::~Font() = default;

bool Font::IsValid() const {
    return _impl->probe != nullptr;
}

bool Font::HasGlyph(char32_t codePoint) const {
    return _impl->probe && TTF_GlyphIsProvided32(_impl->probe, codePoint) != 0;
}

int Font::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, 1, 512);
}

namespace {
TTF_Font* FaceAt(const std::string& path, bool bold, std::unordered_map<int, TTF_Font*>& sizes, int size) {
    auto it = sizes.find(size);
    if (it != sizes.end()) return it->second;
    TTF_Font* face = TTF_OpenFont(path.c_str(), size);
    if (face) {
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(face, 1);
        if (bold) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    }
    // A failure is cached too, so a broken size is not retried every frame.
    sizes.emplace(size, face);
    return face;
}
} // namespace

const Font::Glyph* Font::GetGlyph(char32_t codePoint, int pixelSize) {
    if (!IsValid()) return nullptr;
    int size = ClampSize(pixelSize);
    std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | codePoint;
    auto it = _impl->glyphs.find(key);
    if (it != _impl->glyphs.end()) return &it->second;
    TTF_Font* face = FaceAt(_path, _syntheticBold, _impl->sizes, size);
    if (!face) return nullptr;
    return &_impl->glyphs.emplace(key, RenderGlyph(face, codePoint)).first->second;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    if (!IsValid()) return {};
    TTF_Font* face = FaceAt(_path, _syntheticBold, _impl->sizes, ClampSize(pixelSize));
    if (!face) return {};
    return {TTF_FontAscent(face), -TTF_FontDescent(face), TTF_FontLineSkip(face)};
}

int Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!IsValid()) return 0;
    TTF_Font* face = FaceAt(_path, _syntheticBold, _impl->sizes, ClampSize(pixelSize));
    return face ? TTF_GetFontKerningSizeGlyphs32(face, left, right) : 0;
}

} // namespace Engine::Rendering
