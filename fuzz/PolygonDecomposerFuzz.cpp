// Paths for the polygon decomposer: raw closed paths, or a drawn line's outline as the line view makes it.
#include "Engine/Physics2D/PolygonDecomposer.h"
#include "Support/DrawnLineOutline.h"

#include <cstddef>
#include <cstdint>
#include <climits>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool outline = data[0] & 1;
    // Millimetres within a stage, or metres far beyond any stage (up to the decomposer's bound).
    const float unit = data[0] & 2 ? 30000.0f : 0.001f;
    // Raw input may hold several paths: a point with x = -32768 starts the next one.
    std::vector<std::vector<Engine::Vector2>> paths(1);
    for (std::size_t i = 1; i + 4 <= size; i += 4) {
        std::int16_t x, y;
        std::memcpy(&x, data + i, 2);
        std::memcpy(&y, data + i + 2, 2);
        if (x == INT16_MIN && !outline) {
            paths.emplace_back();
            continue;
        }
        paths.back().push_back({x * unit, y * unit});
    }
    if (outline) paths[0] = Tests::DrawnLineOutline(paths[0], 0.1f + (data[0] >> 2) / 32.0f);
    const float scale = data[0] & 4 ? 1.0f + (data[0] >> 3) : 1.0f;
    for (const Engine::ConvexPiece& piece : Engine::PolygonDecomposer::Decompose(paths, scale))
        if (!Engine::PolygonDecomposer::IsValidForBox2D(piece.points)) __builtin_trap();
    return 0;
}
