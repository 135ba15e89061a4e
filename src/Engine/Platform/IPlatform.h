#pragma once

#include "Engine/Platform/PlatformEvent.h"

#include <string>
#include <vector>

namespace Engine::Rendering {
class Framebuffer;
}

namespace Engine::Platform {

// What the engine needs of the machine it runs on: a place to show frames and a source of
// pointer and window events. The frame loop paces itself; Present never waits for a display
// refresh.
class IPlatform {
public:
    virtual ~IPlatform() = default;

    // width x height is the framebuffer size the game draws at. False (with a logged reason) when
    // the platform cannot run here.
    virtual bool Initialize(int width, int height, const std::string& title) = 0;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<PlatformEvent>& events) = 0;
    virtual void Present(const Rendering::Framebuffer& frame) = 0;
    // True when nobody watches the frames: the engine then draws only when a frame is wanted.
    virtual bool IsHeadless() const = 0;
    // Safe to call twice or without Initialize.
    virtual void Shutdown() = 0;
};

} // namespace Engine::Platform
