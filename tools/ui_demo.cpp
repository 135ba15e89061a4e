// Runs a UI scene headless for a while and writes its canvases as a PNG:
//   ui_demo [output.png] [scene] [seconds] [WIDTHxHEIGHT]
// The size is the screen's in pixels (750x1334 by default), to check layouts on other shapes.
#include "Engine/Device/Application.h"
#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/PngWriter.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/CanvasRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "ui_demo.png";
    const std::string scene = argc > 2 ? argv[2] : "UiDemo";
    const float seconds = argc > 3 ? std::strtof(argv[3], nullptr) : 1.0f;

    if (argc > 4) {
        int width = 0, height = 0;
        if (std::sscanf(argv[4], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "ui_demo: size must look like 1125x2436\n");
            return 2;
        }
        Engine::Screen::SetResolution(width, height);
    }
    Engine::Runtime::SetClockMode(Engine::ClockMode::Simulated);
    if (!Engine::SceneManager::SceneExists(scene)) {
        std::fprintf(stderr, "ui_demo: no scene '%s' in %s\n", scene.c_str(),
                     Engine::Application::ContentPath().c_str());
        return 1;
    }
    Engine::SceneManager::LoadScene(scene);
    Engine::Runtime::RunSeconds(seconds);

    Engine::Rendering::Framebuffer frame(Engine::Screen::Width(), Engine::Screen::Height());
    frame.Clear(Engine::Color(0.1f, 0.1f, 0.12f));
    Engine::UI::CanvasRenderer::DrawAll(frame);
    bool ok = Engine::Rendering::PngWriter::Write(output, frame);
    Engine::Runtime::Reset();
    if (!ok) return 1;
    std::printf("ui_demo: wrote %s\n", output.c_str());
    return 0;
}
