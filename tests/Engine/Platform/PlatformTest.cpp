/*
 * Tests the platform back ends directly, without Display: one that keeps the last frame in memory,
 * one that does nothing, and the SDL one. SDL runs either with a driver name that does not exist,
 * to check the failure path, or with its dummy driver, to check presenting and event translation.
 * For the latter, tests push raw SDL events and compare them with what PollEvents returns. The
 * driver is chosen through an environment variable, which has to be set before the platform is
 * initialized.
 */
#include "Engine/Core/Debug.h"
#include "Engine/Platform/NullPlatform.h"
#include "Engine/Platform/OffscreenPlatform.h"
#include "Engine/Platform/SdlPlatform.h"
#include "Engine/Rendering/Framebuffer.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Platform;
using Engine::Rendering::Framebuffer;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied, since setenv may invalidate the text getenv returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* _name;
    // Empty means the variable was not set, which the destructor restores by unsetting it. An
    // empty string would be a value to put back.
    std::optional<std::string> _old;
};

TEST(OffscreenPlatform, KeepsTheLastFrameForScreenshots) {
    OffscreenPlatform platform;
    EXPECT_FALSE(platform.Initialize(0, 10, "x"));
    ASSERT_TRUE(platform.Initialize(750, 1334, "Inkguard"));
    EXPECT_TRUE(platform.IsHeadless());
    const std::string path = (std::filesystem::temp_directory_path() / "inkguard_offscreen.png").string();
    EXPECT_FALSE(platform.SaveScreenshot(path)); // nothing presented yet

    // Deliberately not the size given to Initialize: the saved picture must take its 30x20 from
    // the frame presented.
    Framebuffer frame(30, 20);
    frame.Clear(Color::Red());
    platform.Present(frame);
    frame.Clear(Color(0, 0, 1));
    platform.Present(frame);
    EXPECT_EQ(platform.PresentedCount(), 2);
    EXPECT_EQ(platform.LastFrame().At(3, 3), (Framebuffer::Pixel{0, 0, 255, 255}));
    frame.Clear(Color::White()); // the kept frame is a copy
    // White would have red at 255, so a 0 here shows that the kept frame is still the blue one.
    EXPECT_EQ(platform.LastFrame().At(3, 3).r, 0);

    std::vector<PlatformEvent> events;
    platform.PollEvents(events);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(platform.SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    EXPECT_TRUE(stbi_info(path.c_str(), &w, &h, &n));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    std::filesystem::remove(path);
    // Shutting down also drops the kept frame, so a screenshot has to be taken before this.
    platform.Shutdown();
    EXPECT_FALSE(platform.HasFrame());
}

TEST(NullPlatform, DoesNothing) {
    NullPlatform platform;
    EXPECT_TRUE(platform.Initialize(750, 1334, "x"));
    EXPECT_TRUE(platform.IsHeadless());
    std::vector<PlatformEvent> events;
    platform.Present(Framebuffer(4, 4));
    platform.PollEvents(events);
    EXPECT_TRUE(events.empty());
    platform.Shutdown();
}

TEST(SdlPlatform, WithoutADisplayFailsWithAMessage) {
    ScopedEnv driver("SDL_VIDEODRIVER", "inkguard-no-such-driver");
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so the previous one must be put back
    // before that vector goes away. This is done ahead of the assertion below, which would leave
    // the test early if it failed.
    auto previous = Debug::SetSink([&](LogType, std::string_view line) { lines.emplace_back(line); });
    SdlPlatform platform;
    EXPECT_FALSE(platform.Initialize(750, 1334, "Inkguard"));
    EXPECT_FALSE(platform.IsInitialized());
    Debug::SetSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no display"), std::string::npos);
    std::vector<PlatformEvent> events;
    platform.PollEvents(events); // harmless when not running
    platform.Present(Framebuffer(4, 4));
    platform.Shutdown();
}

// SDL's dummy video driver runs without a display: enough to check presenting and the mapping
// of pointer events into frame pixels.
class SdlPlatformDummy : public ::testing::Test {
protected:
    SdlPlatformDummy() : _driver("SDL_VIDEODRIVER", "dummy") {}
    // Presents one frame, then drains the events that opening the window may have caused, so that
    // the tests can count exactly what they push.
    void SetUp() override {
        ASSERT_TRUE(platform.Initialize(750, 1334, "Inkguard"));
        frame.Clear(Color(0.5f, 0.7f, 0.9f));
        platform.Present(frame);
        std::vector<PlatformEvent> startup;
        platform.PollEvents(startup);
    }
    std::vector<PlatformEvent> Poll() {
        std::vector<PlatformEvent> events;
        platform.PollEvents(events);
        return events;
    }

    // Must stay declared above the platform. Members are built in order and destroyed in reverse,
    // so the driver is set before SDL starts and restored only after the platform is gone.
    ScopedEnv _driver;
    SdlPlatform platform;
    Framebuffer frame{750, 1334};
};

TEST_F(SdlPlatformDummy, MapsMouseAndTouchIntoFramePixels) {
    EXPECT_FALSE(platform.IsHeadless());
    // The window need not be as large as the frame, so positions are taken from its real size.
    const int w = platform.WindowWidth(), h = platform.WindowHeight();
    ASSERT_GT(w, 0);
    // Portrait window, letterboxed or not: the window centre is the frame centre.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = w / 2;
    e.button.y = h / 2;
    SDL_PushEvent(&e);
    // Reuses the press event with another type and source. It should vanish, which is why four
    // pushed events give three.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID; // a touch SDL turned into a mouse click: reported as touch only
    SDL_PushEvent(&e);
    SDL_Event f{};
    f.type = SDL_FINGERMOTION;
    f.tfinger.fingerId = 7;
    // SDL reports fingers as fractions of the window from 0 to 1, unlike the mouse, so 0.5 is the
    // centre whatever the size.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    SDL_PushEvent(&f);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);

    std::vector<PlatformEvent> events = Poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PlatformEventType::PointerDown);
    EXPECT_TRUE(events[0].isMouse);
    // SDL numbers the left button 1, while the engine's buttons start at 0.
    EXPECT_EQ(events[0].button, 0);
    // One window pixel covers 750 / w frame pixels, and halving an odd width loses half a pixel,
    // so the tolerance grows as the window shrinks.
    EXPECT_NEAR(events[0].position.x, 375.0f, 750.0f / w + 1.0f);
    EXPECT_NEAR(events[0].position.y, 667.0f, 1334.0f / h + 1.0f);
    EXPECT_EQ(events[1].type, PlatformEventType::PointerMove);
    EXPECT_FALSE(events[1].isMouse);
    EXPECT_EQ(events[1].pointerId, 7);
    EXPECT_NEAR(events[1].position.x, 375.0f, 750.0f / w + 1.0f);
    EXPECT_EQ(events[2].type, PlatformEventType::Quit);
}

TEST_F(SdlPlatformDummy, EscapeQuitsAndANewWindowSizeIsReported) {
    // SDL_PushEvent copies the event into its queue, so a local one is enough.
    auto key = [](SDL_Keycode code, Uint8 repeat) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = code;
        k.key.repeat = repeat;
        SDL_PushEvent(&k);
    };
    key(SDLK_SPACE, 0);
    key(SDLK_ESCAPE, 1); // a held key repeating is not a new press
    key(SDLK_ESCAPE, 0);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    w.window.data1 = 500;
    w.window.data2 = 1200;
    SDL_PushEvent(&w);

    std::vector<PlatformEvent> events = Poll();
    // Four events went in: the space key and the repeated escape give nothing, and the other two
    // come out in the order they were pushed.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PlatformEventType::Quit);
    EXPECT_EQ(events[1].type, PlatformEventType::WindowResized);
    EXPECT_EQ(events[1].width, 500);
    EXPECT_EQ(events[1].height, 1200);
}

TEST_F(SdlPlatformDummy, PresentsFramesOfAnySize) {
    platform.Present(Framebuffer(100, 50)); // a new texture size
    platform.Present(Framebuffer());        // nothing to show: ignored
    platform.Present(frame);
    platform.Shutdown();
    EXPECT_FALSE(platform.IsInitialized());
    platform.Present(frame); // after shutdown: ignored
    // Polling after shutdown must also be harmless and leave the list empty.
    EXPECT_TRUE(Poll().empty());
}

} // namespace
