#pragma once

#include "Engine/Math/Color.h"

#include <cstdint>
#include <vector>

namespace Engine::Rendering {

// An RGBA8 image, rows top to bottom, four bytes per pixel in R, G, B, A order, straight
// (not premultiplied) alpha. Pixel (0, 0) is the top-left corner.
class Framebuffer {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };

    Framebuffer() = default;
    // Negative sizes count as zero.
    Framebuffer(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width == 0 || _height == 0; }
    // Bytes per row; rows are tightly packed.
    int Stride() const { return _width * 4; }

    std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(_pixels.data()); }
    const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(_pixels.data()); }
    std::uint8_t* Row(int y) { return Data() + static_cast<size_t>(y) * Stride(); }
    const std::uint8_t* Row(int y) const { return Data() + static_cast<size_t>(y) * Stride(); }
    // The same memory as one 32-bit word per pixel (bytes in R, G, B, A order).
    std::uint32_t* Words() { return _pixels.data(); }
    const std::uint32_t* Words() const { return _pixels.data(); }

    // Keeps nothing of the old content; the new pixels are transparent black.
    void Resize(int width, int height);
    void Clear(Color color);

    // Out of range reads give a transparent black pixel.
    Pixel At(int x, int y) const;
    void Set(int x, int y, Pixel pixel);

    // Colour channels to bytes, clamped and rounded.
    static Pixel ToPixel(Color color);
    static std::uint32_t ToWord(Pixel pixel);

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint32_t> _pixels;
};

} // namespace Engine::Rendering
