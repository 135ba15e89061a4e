#pragma once

#include "Engine/Platform/IPlatform.h"
#include "Engine/Rendering/Framebuffer.h"

namespace Engine::Platform {

// No window: keeps a copy of the last presented frame so that it can be saved as a PNG.
class OffscreenPlatform final : public IPlatform {
public:
    bool Initialize(int width, int height, const std::string& title) override;
    void PollEvents(std::vector<PlatformEvent>& events) override {}
    void Present(const Rendering::Framebuffer& frame) override;
    bool IsHeadless() const override { return true; }
    void Shutdown() override;

    bool HasFrame() const { return !_last.IsEmpty(); }
    const Rendering::Framebuffer& LastFrame() const { return _last; }
    int PresentedCount() const { return _presented; }
    // False (logged) when nothing was presented yet or the file cannot be written.
    bool SaveScreenshot(const std::string& path) const;

private:
    Rendering::Framebuffer _last;
    int _presented = 0;
};

} // namespace Engine::Platform
