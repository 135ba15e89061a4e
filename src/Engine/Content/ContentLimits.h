#pragma once

// What content may ask of the engine. Physics runs in float metres; far past these bounds Box2D
// loses the precision its contact and time-of-impact solvers rely on (and aborts), so the builder
// refuses such content with an error instead. content/README.md documents the same figures.

namespace Engine {

// The values a number field (or each coordinate of a vector field) may take.
struct ContentRange {
    float min;
    float max;
};

namespace ContentLimits {

inline constexpr float kMaxLength = 1e4f;   // metres: positions, sizes, radii, offsets, points
inline constexpr float kMaxScale = 1e4f;    // transform scale factors
inline constexpr int kMaxObjectDepth = 256; // objects inside objects, template instances included
inline constexpr int kMaxJsonDepth = 1024;  // arrays and objects inside each other in one file
inline constexpr int kMaxObjects = 50000;   // objects one build may make, template expansions included

inline constexpr ContentRange kLengthRange{-kMaxLength, kMaxLength};
inline constexpr ContentRange kScaleRange{-kMaxScale, kMaxScale};

} // namespace ContentLimits
} // namespace Engine
