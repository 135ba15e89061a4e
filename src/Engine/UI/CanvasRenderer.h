#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Affine2D.h"

#include <vector>

namespace Engine {
class Transform;
}
namespace Engine::Rendering {
class FontCache;
class Framebuffer;
} // namespace Engine::Rendering

namespace Engine::UI {

class Canvas;
class Graphic;

// Draws the UI over a finished world frame (hooked to RenderSystem::OnOverlay): every root canvas
// in sorting order, each with its active, enabled graphics in hierarchy order (parents before
// children, components in order).
// Screen pixels map onto the framebuffer by its size over Screen's, so a framebuffer of another
// size shows the same layout stretched.
class CanvasRenderer {
public:
    // A graphic as its canvas shows it.
    struct Visit {
        Graphic* graphic = nullptr;
        Rendering::Affine2D toScreen;  // local units to screen pixels, pressed buttons shrunk
        Rendering::Affine2D hitScreen; // the same without the press effect, for hit tests
        float alpha = 1.0f;            // of the canvas groups above
        Color tint = Color::White();   // of the buttons above
        float grey = 0.0f;
        bool blocksRaycasts = true;
    };

    static void DrawAll(Rendering::Framebuffer& target);
    // The fonts every UI text is drawn and measured with (the render system's).
    static Rendering::FontCache& Fonts();

    // The graphics of one root canvas in draw order (after Canvas::UpdateLayout).
    static std::vector<Visit> Collect(Canvas& canvas);
    // The same into `out` (cleared first), so a caller that keeps it allocates nothing.
    static void Collect(Canvas& canvas, std::vector<Visit>& out);

    // A transform's local units to screen pixels (y up).
    static Rendering::Affine2D LocalToScreen(const Transform* transform);
    // False when the transform is degenerate (scaled to nothing).
    static bool ScreenToLocal(const Transform* transform, Vector2 screenPoint, Vector2& localPoint);
};

} // namespace Engine::UI
