/*
 * Shows frames in an SDL window and translates SDL's events into platform events. Initialize
 * acquires the video subsystem, the window and the renderer in that order, and Shutdown releases
 * them in reverse, also after a start that failed halfway. Present creates the texture when first
 * needed, uploads the frame and scales it between bars. It also records the frame's size, which
 * PollEvents uses to map window positions back to frame pixels.
 */
#include "Engine/Platform/SdlPlatform.h"

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Letterbox.h"
#include "Engine/Rendering/Framebuffer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Engine::Platform {

namespace {
constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Other buttons give -1, by which PollEvents recognises and drops their events.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Portrait frames are scaled to most of the screen height, narrower screens limit by width.
void InitialWindowSize(int contentWidth, int contentHeight, int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        w = contentWidth, h = contentHeight;
        return;
    }
    // With 1920x1000 usable and 1080x1920 content, the limits are 1824x900; the height governs and
    // the window becomes 506x900.
    Rendering::PixelRect fit =
        Letterbox::Fit(usable.w * 95 / 100, usable.h * 90 / 100, contentWidth, contentHeight);
    // Content of extreme proportions can leave one side only a few pixels long, so neither goes
    // below 64.
    w = std::max(fit.width, 64);
    h = std::max(fit.height, 64);
}
} // namespace

SdlPlatform::~SdlPlatform() {
    Shutdown();
}

bool SdlPlatform::Initialize(int width, int height, const std::string& title) {
    // A repeated call keeps the open window and ignores the new size and title.
    if (_window) return true;
    if (width <= 0 || height <= 0) {
        Debug::ForceError("SdlPlatform: bad framebuffer size " + std::to_string(width) + "x" +
                          std::to_string(height));
        return false;
    }
    // Touches arrive as finger events only, and the mouse as mouse events only, so that nothing
    // is reported twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(Subsystems) != 0) {
        Debug::ForceError(std::string("SdlPlatform: no display available (") + SDL_GetError() +
                          "); run with --headless to render offscreen");
        return false;
    }
    // SDL counts subsystem starts, so each needs exactly one quit. The flag is set only after
    // success, and from here on every failure path goes through Shutdown.
    _sdlStarted = true;
    // Without a display SDL falls back to its offscreen driver, which shows nobody anything; only
    // accept such a driver when it was asked for (tests ask for "dummy").
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Only the variable's presence counts, not its value.
    if (invisible && !std::getenv("SDL_VIDEODRIVER")) {
        Debug::ForceError("SdlPlatform: no display available; run with --headless to render offscreen");
        Shutdown();
        return false;
    }
    int w = width, h = height;
    InitialWindowSize(width, height, w, h);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Debug::ForceError(std::string("SdlPlatform: cannot open a window: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    // SDL reads this hint when a texture is created, so it must be set before Present makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // No vsync: the engine paces its frames.
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    // Software drawing is the fallback where no accelerated renderer can be made.
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        Debug::ForceError(std::string("SdlPlatform: cannot create a renderer: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    // Pointer positions map by this size until Present records that of a real frame.
    _contentWidth = width;
    _contentHeight = height;
    return true;
}

// The texture belongs to the renderer and the renderer to the window, so they are destroyed in
// that order, before the subsystem quits. Clearing the pointers and the flag makes a second call,
// such as the destructor's, do nothing.
void SdlPlatform::Shutdown() {
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    _texture = nullptr;
    _renderer = nullptr;
    _window = nullptr;
    _textureWidth = _textureHeight = 0;
    if (_sdlStarted) SDL_QuitSubSystem(Subsystems);
    _sdlStarted = false;
}

// Gives 0 without a window, for which Letterbox::Fit returns an empty rectangle.
int SdlPlatform::WindowWidth() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return w;
}

int SdlPlatform::WindowHeight() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return h;
}

// Fits in window units, which SDL's mouse events use, while Present fits in output pixels. On a
// high-DPI display the two differ by a scale but share the aspect, so both place the frame alike
// up to rounding. In a 1000x1000 window with 500x1000 content, point (500, 200) maps to (250,
// 200).
Vector2 SdlPlatform::ToFramebuffer(float windowX, float windowY) const {
    Rendering::PixelRect viewport =
        Letterbox::Fit(WindowWidth(), WindowHeight(), _contentWidth, _contentHeight);
    return Letterbox::WindowToContent({windowX, windowY}, viewport, _contentWidth, _contentHeight);
}

void SdlPlatform::PollEvents(std::vector<PlatformEvent>& events) {
    if (!_sdlStarted) return;
    SDL_Event e;
    // Inside the switch, `break` leads to the push_back at the end of the loop, while `continue`
    // drops the event and fetches the next.
    while (SDL_PollEvent(&e)) {
        PlatformEvent out;
        switch (e.type) {
        case SDL_QUIT:
            out.type = PlatformEventType::Quit;
            break;
        // Key repeats are dropped, so holding the key asks to quit once.
        case SDL_KEYDOWN:
            // Escape on a desktop, the back key on a phone: leave the game.
            if (e.key.repeat || (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK))
                continue;
            out.type = PlatformEventType::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                out.type = e.window.event == SDL_WINDOWEVENT_MINIMIZED ? PlatformEventType::Paused
                                                                       : PlatformEventType::Resumed;
                break;
            }
            // SDL sends SIZE_CHANGED for every change of size and RESIZED as well for those from
            // outside the program; taking just the first reports each change once.
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
            out.type = PlatformEventType::WindowResized;
            out.width = e.window.data1;
            out.height = e.window.data2;
            break;
        case SDL_MOUSEMOTION:
            // A second guard beside the hints: a mouse event made from a touch would report that
            // touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
            out.type = PlatformEventType::PointerMove;
            out.isMouse = true;
            out.position = ToFramebuffer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || MouseButton(e.button.button) < 0) continue;
            out.type =
                e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::PointerDown : PlatformEventType::PointerUp;
            out.isMouse = true;
            out.button = MouseButton(e.button.button);
            out.position = ToFramebuffer(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.type = e.type == SDL_FINGERDOWN ? PlatformEventType::PointerDown
                       : e.type == SDL_FINGERUP ? PlatformEventType::PointerUp
                                                : PlatformEventType::PointerMove;
            // `isMouse` and `button` keep their defaults, false and -1, which mark a touch.
            out.pointerId = static_cast<std::int64_t>(e.tfinger.fingerId);
            // Finger positions are fractions of the window.
            out.position = ToFramebuffer(e.tfinger.x * static_cast<float>(WindowWidth()),
                                         e.tfinger.y * static_cast<float>(WindowHeight()));
            break;
        default:
            continue;
        }
        events.push_back(out);
    }
}

void SdlPlatform::Present(const Rendering::Framebuffer& frame) {
    if (!_renderer || frame.IsEmpty()) return;
    // The texture is reused while the frame size stays the same; a resized frame needs a new one,
    // since the upload fills the whole texture.
    if (!_texture || _textureWidth != frame.Width() || _textureHeight != frame.Height()) {
        if (_texture) SDL_DestroyTexture(_texture);
        // RGBA32 is the byte order R, G, B, A whatever the machine's endianness, as the framebuffer.
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.Width(), frame.Height());
        // After a failure the null texture makes the next Present try again.
        _textureWidth = _texture ? frame.Width() : 0;
        _textureHeight = _texture ? frame.Height() : 0;
        if (!_texture) {
            Debug::ForceError(std::string("SdlPlatform: cannot create the frame texture: ") + SDL_GetError());
            return;
        }
    }
    // Recorded once the frame can be shown, so that later pointer positions refer to the picture
    // on screen.
    _contentWidth = frame.Width();
    _contentHeight = frame.Height();
    SDL_UpdateTexture(_texture, nullptr, frame.Data(), frame.Stride());
    int outW = 0, outH = 0;
    // The window allows high DPI, so the output can have more pixels than the window size says;
    // fitting by window size would then leave the frame too small.
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    Rendering::PixelRect fit = Letterbox::Fit(outW, outH, frame.Width(), frame.Height());
    SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
    // The back buffer's contents are undefined after a present, so the bars are painted anew each
    // time by clearing before the copy.
    SDL_SetRenderDrawColor(_renderer, 18, 18, 22, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, &dst);
    SDL_RenderPresent(_renderer);
}

} // namespace Engine::Platform
