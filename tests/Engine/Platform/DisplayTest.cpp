/*
 * Drives Display with a scripted platform in place of a real window, and checks what comes out on
 * the engine's side: frames presented, touches and mouse state in Input, the size of Screen, and
 * quit requests. A test queues platform events, runs a frame so that Display polls them, then
 * reads the engine state. Display and Screen are global, so the fixture stops the one and restores
 * the other after each test.
 */
#include "Engine/Platform/Display.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/Screen.h"
#include "Engine/Platform/IPlatform.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Runtime/Runtime.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using namespace Engine;
using namespace Engine::Platform;

namespace {
// Hands out the events a test queued and counts what it is shown.
class ScriptedPlatform final : public IPlatform {
public:
    explicit ScriptedPlatform(bool headless) : _headless(headless) {}
    // Refuses an empty size, so a start with a bad resolution would fail here as well.
    bool Initialize(int width, int height, const std::string&) override { return width > 0 && height > 0; }
    // Appends to the caller's list and empties the queue, so an event is delivered in one frame
    // only and a test must queue again for the next.
    void PollEvents(std::vector<PlatformEvent>& events) override {
        events.insert(events.end(), queued.begin(), queued.end());
        queued.clear();
    }
    // Notes the width rather than keeping the frame, which is enough to tell whether frames follow
    // a change of screen size.
    void Present(const Rendering::Framebuffer& frame) override {
        ++presented;
        lastWidth = frame.Width();
    }
    bool IsHeadless() const override { return _headless; }
    void Shutdown() override {}

    std::vector<PlatformEvent> queued;
    int presented = 0;
    int lastWidth = 0;

private:
    bool _headless;
};

// The default button of -1 stands for no button, as in moves and touches.
PlatformEvent Pointer(PlatformEventType type, Vector2 at, std::int64_t id, bool mouse, int button = -1) {
    PlatformEvent e;
    e.type = type;
    e.position = at;
    e.pointerId = id;
    e.isMouse = mouse;
    e.button = button;
    return e;
}

class DisplayTest : public Tests::EngineFixture {
protected:
    // The display goes first, while the engine is still up. The resolution is restored because a
    // resize test leaves Screen at another size, which later tests would inherit.
    void TearDown() override {
        Display::Stop();
        Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
        EngineFixture::TearDown();
    }
    // Display takes ownership, so the returned pointer is good only while it keeps this platform.
    // The check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    ScriptedPlatform* StartScripted(bool headless) {
        auto platform = std::make_unique<ScriptedPlatform>(headless);
        ScriptedPlatform* raw = platform.get();
        EXPECT_TRUE(Display::Start(std::move(platform)));
        return raw;
    }
};
} // namespace

TEST_F(DisplayTest, AWindowDrawsEveryFrameAndHeadlessOnlyWhenAsked) {
    ScriptedPlatform* window = StartScripted(false);
    Runtime::RunFrames(3);
    EXPECT_EQ(Display::FrameCount(), 3);
    EXPECT_EQ(window->presented, 3);
    EXPECT_EQ(window->lastWidth, 750);

    // Starting again replaces the running window, so the scripted platform must not be used after
    // this. The frame count begins again at 0.
    ASSERT_TRUE(Display::Start(true));
    EXPECT_TRUE(Display::IsHeadless());
    Runtime::RunFrames(3);
    EXPECT_EQ(Display::FrameCount(), 0);
    const auto path = std::filesystem::temp_directory_path() / "inkguard_display_test.png";
    // Nothing was drawn in the three headless frames, so the screenshot has to render one itself,
    // which brings the count to 1.
    ASSERT_TRUE(Display::SaveScreenshot(path.string()));
    EXPECT_EQ(Display::FrameCount(), 1);
    int w = 0, h = 0, n = 0;
    EXPECT_TRUE(stbi_info(path.c_str(), &w, &h, &n));
    EXPECT_EQ(w, 750);
    EXPECT_EQ(h, 1334);
    // Removed before the failing attempt below, so that the existence check there shows whether
    // that call wrote a file.
    std::filesystem::remove(path);

    Display::Stop();
    Tests::LogCapture errors;
    EXPECT_FALSE(Display::SaveScreenshot(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST_F(DisplayTest, PointerEventsBecomeInputInScreenPixelsUp) {
    ScriptedPlatform* p = StartScripted(true);
    // Events count y downwards from the top and Input counts it upwards: on a screen 1334 high,
    // 300 becomes 1034 and 20 becomes 1314.
    p->queued = {Pointer(PlatformEventType::PointerDown, {100, 300}, 0, true, 0),
                 Pointer(PlatformEventType::PointerDown, {5, 5}, 0, true, 1), // right button: ignored
                 Pointer(PlatformEventType::PointerDown, {10, 20}, 987654321, false)};
    Runtime::RunFrame();
    // The left mouse button counts as a touch with id 0, so it and the finger make two.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 1034));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "touches get small ids after the mouse";
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(10, 1314));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    p->queued = {Pointer(PlatformEventType::PointerUp, {10, 20}, 987654321, false),
                 Pointer(PlatformEventType::PointerMove, {110, 334}, 0, true)};
    Runtime::RunFrame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 1000));
    // A lifted finger is still listed in the frame in which it ends, so that game code can see the
    // Ended phase.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    // By this frame the ended touch is gone, so the new finger can take id 1 although its platform
    // id is different.
    p->queued = {Pointer(PlatformEventType::PointerDown, {50, 50}, 42, false)};
    Runtime::RunFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "a lifted finger's id is free again";
}

// The child exits with 0 only if the quit event reached Application, so a lost event shows up as
// exit code 1.
TEST_F(DisplayTest, ClosingTheWindowQuits) {
    // Quitting cannot be undone in this process: check it in a child.
    EXPECT_EXIT(
        {
            ScriptedPlatform* p = StartScripted(false);
            PlatformEvent quit;
            quit.type = PlatformEventType::Quit;
            p->queued = {quit};
            Runtime::RunFrame();
            std::exit(Application::IsQuitRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DisplayTest, WithoutADisplayAWindowCannotStart) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv call may invalidate the text that getenv returned. From then on
    // the pointer serves only to tell whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "inkguard-no-such-driver", 1);
    Tests::LogCapture errors;
    EXPECT_FALSE(Display::Start(false));
    EXPECT_FALSE(Display::IsStarted());
    // An unset variable is not the same as an empty one, so it is removed again if it was not
    // there before.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(errors.Lines().empty());
}

TEST_F(DisplayTest, TheScreenFollowsTheWindowButStaysPortrait) {
    ScriptedPlatform* p = StartScripted(false);
    // Sends one resize event, runs the frame that handles it and returns the screen size that
    // results.
    auto resize = [p](int w, int h) {
        PlatformEvent e;
        e.type = PlatformEventType::WindowResized;
        e.width = w;
        e.height = h;
        p->queued = {e};
        Runtime::RunFrame();
        return std::pair{Screen::Width(), Screen::Height()};
    };
    const std::uint64_t before = Screen::Revision();
    EXPECT_EQ(resize(600, 1300), (std::pair{600, 1300})) << "a taller window: the screen is the window";
    EXPECT_EQ(p->lastWidth, 600) << "the frame follows the screen";
    EXPECT_NE(Screen::Revision(), before);
    // The height of 900 is kept and the width follows the design's 750 to 1334: 900 * 750 / 1334
    // is just under 506, rounded to 506.
    EXPECT_EQ(resize(1600, 900), (std::pair{506, 900})) << "a wide window: the design's shape, bars beside";
    EXPECT_EQ(resize(0, 900), (std::pair{506, 900})) << "a degenerate size is ignored";
}
