/*
 * Checks how a camera's view is fitted to screens whose shape differs from the 750 by 1334 design.
 * A perspective camera widens on taller screens and is unchanged on wider ones, while an
 * orthographic camera keeps its visible width. The fit runs when the component is added, when a
 * scale is set, and on a frame after the screen size changed. Every fit starts from the camera's
 * original values, so repeated scales do not multiply up. Screen and Display are global, hence the
 * cleanup in TearDown.
 */
#include "LoomLib/CameraAdjustFieldOfView.h"

#include "Engine/Device/Screen.h"
#include "Engine/Platform/Display.h"
#include "Engine/Platform/IPlatform.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using LoomLib::CameraAdjustFieldOfView;

namespace {

class CameraAdjustFieldOfViewTest : public Tests::EngineFixture {
protected:
    void TearDown() override {
        Engine::Platform::Display::Stop();
        // The resolution outlives a test, so it is put back; otherwise the next camera would be
        // fitted to the size left here.
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
        EngineFixture::TearDown();
    }
    // A camera set up as given, then the fit added, as a scene object would be built.
    static CameraAdjustFieldOfView* MakeCamera(bool orthographic, float sizeOrFov) {
        auto* object = Engine::SceneObject::Create("Camera");
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->SetOrthographic(orthographic);
        if (orthographic)
            camera->SetOrthographicSize(sizeOrFov);
        else
            camera->SetFieldOfView(sizeOrFov);
        // The first fit happens inside this call, as tests read the result without running a
        // frame. The camera's mode and size must therefore be set beforehand, or the fit would
        // start from other values.
        return object->AddComponent<CameraAdjustFieldOfView>();
    }
    static Engine::Camera* CameraOf(CameraAdjustFieldOfView* fit) {
        return fit->GetComponent<Engine::Camera>();
    }
};

} // namespace

TEST_F(CameraAdjustFieldOfViewTest, PerspectiveWidensOnlyOnTallerScreens) {
    Engine::Screen::SetResolution(1080, 2340);
    CameraAdjustFieldOfView* fit = MakeCamera(false, 60);
    // Screen height over width divided by the design's: 2.1667 / 1.7787 = 1.2182, so a view of 60
    // degrees becomes about 73.09.
    const float factor = (2340.0f / 1080.0f) / (1334.0f / 750.0f);
    EXPECT_NEAR(factor, 1.2182f, 1e-4f);
    EXPECT_NEAR(CameraOf(fit)->FieldOfView(), 60 * factor, 1e-3f);

    std::vector<std::string> heard;
    fit->ObservableOnChangeScale().Subscribe(
        [&](const float& v) { heard.push_back("scale " + std::to_string(v)); });
    fit->ObservableOnChangeFov().Subscribe(
        [&](const float& v) { heard.push_back("fov " + std::to_string(v)); });
    // Asking for the scale already in use still notifies, once on each stream. The count of two
    // also shows that subscribing by itself delivered nothing.
    fit->SetFovScale(1.0f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].rfind("scale ", 0), 0u) << "the factor first";
    // substr(6) skips "scale " and substr(4) skips "fov ", leaving the number for stof.
    EXPECT_NEAR(std::stof(heard[0].substr(6)), 1.2182f, 1e-4f);
    EXPECT_NEAR(std::stof(heard[1].substr(4)), 73.09f, 0.01f) << heard[1];
    heard.clear();
    fit->SetFovScale(0.5f);
    // The scale reported is the screen factor times the requested one: 1.2182 * 0.5 = 0.6091.
    // Applied to the original 60 it gives about 36.5 degrees; applied to the fitted 73.09 it would
    // give about 44.5.
    EXPECT_EQ(heard, (std::vector<std::string>{"scale " + std::to_string(factor * 0.5f),
                                               "fov " + std::to_string(CameraOf(fit)->FieldOfView())}));
    EXPECT_NEAR(CameraOf(fit)->FieldOfView(), 30 * factor, 1e-3f)
        << "from the original view, not the fitted one";

    // Height over width is 1.333 here, below the design's 1.7787, so the factor stays at 1 and
    // does not narrow the view.
    Engine::Screen::SetResolution(1536, 2048);
    EXPECT_FLOAT_EQ(CameraOf(MakeCamera(false, 60))->FieldOfView(), 60.0f) << "a wider screen keeps the view";
}

TEST_F(CameraAdjustFieldOfViewTest, OrthographicKeepsTheDesignWidthAndScalesFromThere) {
    Engine::Screen::SetResolution(1080, 2340);
    CameraAdjustFieldOfView* fit = MakeCamera(true, 10);
    // Half the visible height grows as the screen's width-to-height ratio shrinks: 10 * 0.5622 /
    // 0.4615 = 12.18.
    const float fitted = 10.0f * (750.0f / 1334.0f) / (1080.0f / 2340.0f);
    EXPECT_NEAR(fitted, 12.18f, 0.01f);
    EXPECT_NEAR(CameraOf(fit)->OrthographicSize(), fitted, 1e-4f);
    fit->SetOrthographicScale(1.5f);
    // A second scale replaces the first: the result is 12.18 * 2 = 24.36, not 12.18 * 1.5 * 2 =
    // 36.54.
    fit->SetOrthographicScale(2.0f);
    EXPECT_NEAR(CameraOf(fit)->OrthographicSize(), fitted * 2, 1e-4f);
}

TEST_F(CameraAdjustFieldOfViewTest, ANewScreenSizeIsFittedAgainWithTheLastScale) {
    Engine::SceneManager::CreateScene("Fit");
    CameraAdjustFieldOfView* ortho = MakeCamera(true, 10);
    ortho->SetOrthographicScale(1.5f);
    CameraAdjustFieldOfView* perspective = MakeCamera(false, 60);
    perspective->SetFovScale(0.5f);
    std::vector<float> fovs;
    // Subscribed after SetFovScale, so the first value collected comes from the resize below.
    perspective->ObservableOnChangeFov().Subscribe([&](const float& v) { fovs.push_back(v); });
    // The width the orthographic camera shows, in world units.
    auto visibleWidth = [&] {
        // The orthographic size is half the visible height, so twice the size times width over
        // height gives the visible width.
        return 2.0f * CameraOf(ortho)->OrthographicSize() * Engine::Screen::Width() /
               Engine::Screen::Height();
    };
    const float designWidth = visibleWidth();

    Engine::Screen::SetResolution(1080, 2340); // the window was made narrower
    Engine::Runtime::RunFrame();
    EXPECT_NEAR(visibleWidth(), designWidth, 1e-3f) << "the framing is kept";
    // The last scale survives the refit: 15 * 1.2182 is about 18.27, and the perspective view
    // below becomes 60 * 1.2182 * 0.5, about 36.5.
    EXPECT_NEAR(CameraOf(ortho)->OrthographicSize(), 1.5f * 10.0f * (750.0f / 1334.0f) / (1080.0f / 2340.0f),
                1e-3f);
    const float factor = (2340.0f / 1080.0f) / (1334.0f / 750.0f);
    EXPECT_NEAR(CameraOf(perspective)->FieldOfView(), 60.0f * factor * 0.5f, 1e-3f);
    ASSERT_EQ(fovs.size(), 1u) << "followers hear the new view";

    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(fovs.size(), 1u) << "nothing more while the size stays";
    Engine::Screen::SetResolution(750, 1334);
    Engine::Runtime::RunFrame();
    EXPECT_NEAR(CameraOf(ortho)->OrthographicSize(), 15.0f, 1e-4f) << "back to the design";
    EXPECT_NEAR(CameraOf(perspective)->FieldOfView(), 30.0f, 1e-4f);
}

namespace {
// A window that reports one new size on the next frame.
class ResizingWindow final : public Engine::Platform::IPlatform {
public:
    bool Initialize(int, int, const std::string&) override { return true; }
    void PollEvents(std::vector<Engine::Platform::PlatformEvent>& events) override {
        // A width of 0 means no resize is waiting. Both sizes are cleared once reported, so one
        // assignment by a test yields exactly one event.
        if (width == 0) return;
        Engine::Platform::PlatformEvent e;
        e.type = Engine::Platform::PlatformEventType::WindowResized;
        e.width = width;
        e.height = height;
        events.push_back(e);
        width = height = 0;
    }
    void Present(const Engine::Rendering::Framebuffer&) override {}
    bool IsHeadless() const override { return true; }
    void Shutdown() override {}
    int width = 0, height = 0;
};
} // namespace

TEST_F(CameraAdjustFieldOfViewTest, AResizedWindowKeepsThePortraitFraming) {
    Engine::SceneManager::CreateScene("Fit");
    auto window = std::make_unique<ResizingWindow>();
    // Ownership moves to Display on the next line; this pointer stays behind so the test can post
    // new sizes.
    ResizingWindow* raw = window.get();
    ASSERT_TRUE(Engine::Platform::Display::Start(std::move(window)));
    CameraAdjustFieldOfView* fit = MakeCamera(true, 6.67f);
    auto visible = [&] {
        const float h = 2.0f * CameraOf(fit)->OrthographicSize();
        return std::pair{h * Engine::Screen::Width() / Engine::Screen::Height(), h};
    };
    const auto design = visible();

    // The ratio falls to 0.4167, so the orthographic size rises from 6.67 to about 9.0: the width
    // stays near 7.5 while the visible height grows to about 18.
    raw->width = 500, raw->height = 1200; // narrower than the design
    Engine::Runtime::RunFrame();
    EXPECT_EQ(Engine::Screen::Width(), 500);
    EXPECT_NEAR(visible().first, design.first, 1e-3f) << "the whole width still shows";
    EXPECT_GT(visible().second, design.second) << "and more above and below";

    raw->width = 1600, raw->height = 900; // a landscape window: the design with bars beside it
    Engine::Runtime::RunFrame();
    // Width and height can both match only if Screen reports a portrait area within the window. At
    // a plain 1600 by 900, a width of 7.5 would leave a height of only about 4.2.
    EXPECT_NEAR(visible().first, design.first, 1e-2f);
    EXPECT_NEAR(visible().second, design.second, 1e-2f) << "nothing of the design is cut";
}
