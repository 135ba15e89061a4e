#pragma once

#include "Engine/Core/Delegate.h"

#include <vector>

namespace Engine {

class Renderer;
namespace Rendering {
class Framebuffer;
class FontCache;
} // namespace Rendering

// Draws the world: every enabled camera in ascending depth (ties in the order they were enabled)
// clears as its flags say, then draws the renderers it sees; then the overlay (the UI) draws on
// top. Without a camera the frame is cleared to black. Buffers are kept between frames, so a
// steady scene draws without allocating.
class RenderSystem {
public:
    static void Render(Rendering::Framebuffer& target);

    // Raised at the end of every Render with the finished world frame, for drawing on top of it.
    static Delegate<void(Rendering::Framebuffer&)>& OnOverlay();

    // Fonts shared by everything that draws text (opened once per process).
    static Rendering::FontCache& Fonts();

    // Renderers enabled now, in no particular order.
    static const std::vector<Renderer*>& Renderers();
    // Renderer draws in the last Render, over all cameras (draws copied from a kept layer do not count).
    static int DrawCount();
    // Whether leading draws that keep their signatures are kept as a layer (on by default). The
    // pixels are the same either way; this is for tests and measurements.
    static void SetKeepLayers(bool keep);

    // Engine internals: renderers join on enable and leave on disable (and when freed).
    static void Register(Renderer* renderer);
    static void Unregister(Renderer* renderer);
};

} // namespace Engine
