#pragma once

#include "Engine/Math/Color.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {
class Material;
}

namespace Engine::UI {

struct DrawContext;
struct Rect;

// The looks a full-screen cover can take, chosen by its material's shader. Both read the
// material's "_Threshold": 1 covers the rectangle fully, 0 leaves it uncovered.
//   "UI/TransitionBlack"  a plain fade in the material's colour (alpha = threshold).
//   "UI/TransitionSoft"   a wipe from the top-left corner towards the bottom-right with a soft
//                         edge; "_Softness" is the width of the edge as a share of the diagonal.
class CoverShaders {
public:
    static constexpr std::string_view Black = "UI/TransitionBlack";
    static constexpr std::string_view Soft = "UI/TransitionSoft";
    static constexpr float DefaultSoftness = 0.3f;

    static bool Knows(std::string_view shader);
    // Draws the material's look over `rect` (local units); `tint` multiplies the material colour.
    // `scratch` keeps a coverage buffer between frames.
    static void Draw(const Material& material, Color tint, const DrawContext& context, const Rect& rect,
                     std::vector<std::uint8_t>& scratch);
};

} // namespace Engine::UI
