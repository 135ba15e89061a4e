/*
 * Holds an image as one 32-bit word per pixel: Clear fills whole words, while At and Set address
 * single bytes through Row. The two views agree because ToWord copies the bytes in memory order.
 */
#include "Engine/Rendering/Framebuffer.h"

#include <algorithm>
#include <cstring>

namespace Engine::Rendering {

namespace {
std::uint8_t ToByte(float v) {
    // NaN ends up as 0: both comparisons fail.
    if (!(v > 0.0f)) return 0;
    if (!(v < 1.0f)) return 255;
    // Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
} // namespace

Framebuffer::Framebuffer(int width, int height) {
    Resize(width, height);
}

void Framebuffer::Resize(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    // The width is widened before multiplying, so the product is not computed in int.
    _pixels.assign(static_cast<size_t>(_width) * _height, 0);
}

void Framebuffer::Clear(Color color) {
    std::fill(_pixels.begin(), _pixels.end(), ToWord(ToPixel(color)));
}

Framebuffer::Pixel Framebuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const std::uint8_t* p = Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Framebuffer::Set(int x, int y, Pixel pixel) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = Row(y) + x * 4;
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

Framebuffer::Pixel Framebuffer::ToPixel(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

std::uint32_t Framebuffer::ToWord(Pixel pixel) {
    const std::uint8_t bytes[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
    std::uint32_t word;
    // Copying bytes keeps R first in memory on either endianness, where shifts would not.
    std::memcpy(&word, bytes, 4);
    return word;
}

} // namespace Engine::Rendering
