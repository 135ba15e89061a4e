#pragma once

#include "Engine/Platform/IPlatform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Engine::Platform {

// A resizable desktop window that shows the framebuffer scaled to fit, keeping its aspect with
// bars on the spare sides. Mouse and touch positions come back in framebuffer pixels.
class SdlPlatform final : public IPlatform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False with a logged reason when there is no display (or no usable renderer).
    bool Initialize(int width, int height, const std::string& title) override;
    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Present(const Rendering::Framebuffer& frame) override;
    bool IsHeadless() const override { return false; }
    void Shutdown() override;

    bool IsInitialized() const { return _window != nullptr; }
    // Window size in window coordinates (what pointer events are measured in).
    int WindowWidth() const;
    int WindowHeight() const;

private:
    Vector2 ToFramebuffer(float windowX, float windowY) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0;
    int _textureHeight = 0;
    // Size of the frames being shown, for mapping pointer positions.
    int _contentWidth = 0;
    int _contentHeight = 0;
    bool _sdlStarted = false;
};

} // namespace Engine::Platform
