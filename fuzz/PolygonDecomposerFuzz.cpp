// Paths for the polygon decomposer: raw closed paths, or a drawn line's outline as the line view makes it.
#include "Engine/Physics2D/PolygonDecomposer.h"
#include "Support/DrawnLineOutline.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool outline = data[0] & 1;
    // Millimetres within a stage, or metres far beyond any stage (up to the decomposer's bound).
    const float unit = data[0] & 2 ? 30000.0f : 0.001f;
    std::vector<Engine::Vector2> points;
    for (std::size_t i = 1; i + 4 <= size; i += 4) {
        std::int16_t x, y;
        std::memcpy(&x, data + i, 2);
        std::memcpy(&y, data + i + 2, 2);
        points.push_back({x * unit, y * unit});
    }
    if (outline) points = Tests::DrawnLineOutline(points, 0.1f + (data[0] >> 2) / 32.0f);
    for (const Engine::ConvexPiece& piece : Engine::PolygonDecomposer::Decompose(points))
        if (!Engine::PolygonDecomposer::IsValidForBox2D(piece.points)) __builtin_trap();
    return 0;
}
