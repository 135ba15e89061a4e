#pragma once

#include "Engine/Platform/IPlatform.h"

namespace Engine::Platform {

// Shows nothing and reports no events: for runs that need neither.
class NullPlatform final : public IPlatform {
public:
    bool Initialize(int width, int height, const std::string& title) override { return true; }
    void PollEvents(std::vector<PlatformEvent>& events) override {}
    void Present(const Rendering::Framebuffer& frame) override {}
    bool IsHeadless() const override { return true; }
    void Shutdown() override {}
};

} // namespace Engine::Platform
