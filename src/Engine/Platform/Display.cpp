/*
 * Ties one platform to the frame loop: platform events become calls on Input, Application and
 * Screen, and the world is rendered into one framebuffer that the platform presents. Start
 * subscribes the frame-loop handlers and Stop removes them; both work on the single state behind
 * S(). A headless display subscribes the input handler alone, and drawing then happens when
 * RenderFrame or SaveScreenshot asks for it. The framebuffer takes a new Screen size at the next
 * render, so until then pointer positions are still flipped against the old height.
 */
#include "Engine/Platform/Display.h"

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/Screen.h"
#include "Engine/Platform/IPlatform.h"
#include "Engine/Platform/OffscreenPlatform.h"
#include "Engine/Platform/SdlModule.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/PngWriter.h"
#include "Engine/Rendering/RenderSystem.h"
#include "Engine/Runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Platform {

namespace {
struct State {
    std::unique_ptr<IPlatform> platform;
    bool headless = true;
    Rendering::Framebuffer frame;
    std::vector<PlatformEvent> events;
    // Touch ids the platform reports, by the small ids Input gets (index + 1).
    std::vector<std::int64_t> fingers;
    // Zero stands for "not subscribed"; Stop tests for it before removing a handler.
    Delegate<void()>::Token inputToken = 0, renderToken = 0;
    int frames = 0;
};

// Allocated on first use and never deleted, so code that runs while the program exits can still
// reach it.
State& S() {
    static State* state = new State;
    return *state;
}

// Takes the slot the touch already holds, else the first free one, else a new one at the end. With
// touches 70 and 71 held, the ids are 1 and 2; once 70 lifts, a new touch 90 gets id 1 while 71
// keeps 2.
int FingerId(State& s, std::int64_t platformId, bool release) {
    auto it = std::find(s.fingers.begin(), s.fingers.end(), platformId);
    if (it == s.fingers.end()) {
        // A free slot keeps the ids small.
        it = std::find(s.fingers.begin(), s.fingers.end(), -1);
        if (it == s.fingers.end()) it = s.fingers.insert(s.fingers.end(), platformId);
        *it = platformId;
    }
    int id = static_cast<int>(it - s.fingers.begin()) + 1;
    // The slot is marked free rather than erased, because erasing would shift the ids of touches
    // still held.
    if (release) *it = -1;
    return id;
}

// The screen follows the window, but never wider than the portrait design: a wide window shows
// the whole design with bars beside it rather than a cut-down band of it.
void FitScreenToWindow(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const double design = static_cast<double>(Screen::DefaultWidth) / Screen::DefaultHeight;
    // If the design were 1080x1920 (0.5625), a 1600x900 window would give a screen of round(900 *
    // 0.5625) = 506 by 900. A window narrower than the design keeps its own size.
    if (static_cast<double>(width) / height > design)
        width = std::max(1, static_cast<int>(std::lround(height * design)));
    Screen::SetResolution(width, height, Screen::FullScreen());
}

void PumpEvents() {
    auto& s = S();
    if (!s.platform) return;
    // PollEvents appends, so last frame's events must go first or they would be handled again.
    s.events.clear();
    s.platform->PollEvents(s.events);
    // Event positions are in pixels of the frame last shown, which may differ from Screen's size
    // after a resize. Screen's height serves only while nothing has been rendered.
    const float height = static_cast<float>(s.frame.IsEmpty() ? Screen::Height() : s.frame.Height());
    for (const PlatformEvent& e : s.events) {
        // Framebuffer pixels are y down; the game's screen points are y up.
        Vector2 p{e.position.x, height - e.position.y};
        switch (e.type) {
        case PlatformEventType::Quit:
            Application::Quit();
            break;
        case PlatformEventType::WindowResized:
            FitScreenToWindow(e.width, e.height);
            break;
        case PlatformEventType::Paused:
        case PlatformEventType::Resumed:
            Application::SendApplicationPause(e.type == PlatformEventType::Paused);
            break;
        case PlatformEventType::PointerDown:
        case PlatformEventType::PointerMove:
        case PlatformEventType::PointerUp: {
            if (e.isMouse && e.button > 0) break; // only the primary button draws
            bool up = e.type == PlatformEventType::PointerUp;
            // An up frees the finger's slot while still reporting its id. A move or up from an
            // unknown finger claims a slot as a down would.
            int id = e.isMouse ? 0 : FingerId(s, e.pointerId, up);
            if (e.type == PlatformEventType::PointerDown)
                Input::PointerDown(id, p, e.isMouse);
            else if (up)
                Input::PointerUp(id, p, e.isMouse);
            else
                Input::PointerMove(id, p, e.isMouse);
            break;
        }
        }
    }
}

// Also runs without a platform, since RenderFrame may be called while stopped; the frame is then
// drawn and counted but not shown.
void RenderAndPresent() {
    auto& s = S();
    if (s.frame.Width() != Screen::Width() || s.frame.Height() != Screen::Height())
        s.frame.Resize(Screen::Width(), Screen::Height());
    RenderSystem::Render(s.frame);
    ++s.frames;
    if (s.platform) s.platform->Present(s.frame);
}
} // namespace

bool Display::Start(bool headless) {
    if (headless) return Start(std::make_unique<OffscreenPlatform>());
    return Start(SdlModule::CreatePlatform());
}

// The running display is stopped before the new platform is checked, so a failed start leaves none
// running. A null platform, as SdlModule returns when it cannot load, ends here as false.
bool Display::Start(std::unique_ptr<IPlatform> platform) {
    Stop();
    if (!platform || !platform->Initialize(Screen::Width(), Screen::Height(), "Inkguard")) return false;
    auto& s = S();
    // Asked before the move below, which leaves `platform` empty.
    s.headless = platform->IsHeadless();
    s.platform = std::move(platform);
    s.frames = 0;
    // A wide window asked for at the start is framed like one widened later.
    FitScreenToWindow(Screen::Width(), Screen::Height());
    s.inputToken = Runtime::OnInput() += [] { PumpEvents(); };
    if (!s.headless) s.renderToken = Runtime::OnRender() += [] { RenderAndPresent(); };
    return true;
}

// Harmless when nothing was started. Handlers are removed before the platform they use shuts down.
// The framebuffer and the frame count are kept; Start resets the count.
void Display::Stop() {
    auto& s = S();
    if (s.inputToken) Runtime::OnInput() -= s.inputToken;
    if (s.renderToken) Runtime::OnRender() -= s.renderToken;
    s.inputToken = s.renderToken = 0;
    if (s.platform) s.platform->Shutdown();
    s.platform.reset();
    s.fingers.clear();
    s.headless = true;
}

bool Display::IsStarted() {
    return S().platform != nullptr;
}

bool Display::IsHeadless() {
    return S().headless;
}

// The reference is to the shared framebuffer, so the next render overwrites what it shows; copy it
// to keep it.
const Rendering::Framebuffer& Display::RenderFrame() {
    RenderAndPresent();
    return S().frame;
}

bool Display::SaveScreenshot(const std::string& path) {
    // Tested here because RenderFrame would draw even when stopped.
    if (!IsStarted()) {
        Debug::ForceError("Display: not started; no screenshot written to '" + path + "'");
        return false;
    }
    return Rendering::PngWriter::Write(path, RenderFrame());
}

int Display::FrameCount() {
    return S().frames;
}

IPlatform* Display::Platform() {
    return S().platform.get();
}

} // namespace Engine::Platform
