#pragma once

#include <memory>
#include <string>

namespace Engine::Rendering {
class Framebuffer;
}

namespace Engine::Platform {

class IPlatform;

// Puts the game on a screen: owns the platform and the framebuffer and ties them to the frame loop.
// Each frame's input stage turns the platform's events into Engine::Input pointer events (screen
// pixels, y up; the mouse is pointer 0, touches 1 and up), a window's close (or Escape) into
// Application::Quit, and a new window size into Engine::Screen's size (never wider than the
// portrait design; the frame is letterboxed into the window). The render stage draws and presents every frame
// in a window; headless, it draws only when a frame is asked for. The framebuffer follows Engine::Screen's
// size.
class Display {
public:
    // A window (false, with a logged reason, when there is no display) or an offscreen target.
    // Starting again first stops the running display.
    static bool Start(bool headless);
    // Runs on a given platform (tools, tests); it counts as headless when it says so.
    static bool Start(std::unique_ptr<IPlatform> platform);
    static void Stop();
    static bool IsStarted();
    static bool IsHeadless();

    // Draws the current state of the world (and the overlay) now and shows it.
    static const Rendering::Framebuffer& RenderFrame();
    // Draws the current frame and writes it as a PNG; false (logged) when not started or the file
    // cannot be written.
    static bool SaveScreenshot(const std::string& path);
    // Frames drawn since Start.
    static int FrameCount();

    // The platform in use (tests); nullptr when stopped.
    static IPlatform* Platform();
};

} // namespace Engine::Platform
