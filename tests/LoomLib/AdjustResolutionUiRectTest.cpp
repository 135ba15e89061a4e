/*
 * Checks that AdjustResolutionUiRect moves the top and bottom edges of a RectTransform inwards, by
 * an offset set chosen from the screen's safe area and orientation. Each case prepares the screen,
 * builds a bar from a JSON template, notes its edges and runs a frame for the component to act.
 * The screen must be set before that frame.
 */
#include "LoomLib/AdjustResolutionUiRect.h"

#include "Engine/Content/Template.h"
#include "Engine/Device/Screen.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/RectTransform.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

using LoomLib::AdjustResolutionUiRect;
using LoomLib::ViewAreaOffset;

namespace {
// A header bar stretched over the screen's top, with offsets as a scene would give them.
class AdjustResolutionUiRectTest : public Tests::UiFixture {
protected:
    // The orientation belongs to the Screen and not to the scene, so it would carry over into
    // other tests.
    void TearDown() override {
        Engine::Screen::ClearOrientation();
        UiFixture::TearDown();
    }
    // Anchored to the top edge with its pivot there, the bar is 200 high, so its rect height shows
    // directly how much both offsets took away.
    Engine::UI::RectTransform* Bar() {
        WriteContent("Bar.json", R"({"name": "Bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, 0], "sizeDelta": [0, 200]},
            {"type": "AdjustResolutionUiRect",
             "NormalOffset": {"top": 10, "bottom": 0, "left": 7, "right": 7},
             "iPhoneXPortraitOffset": {"top": 88, "bottom": 20},
             "iPhoneXLandscapeOffset": {"top": 30, "bottom": 40}}]})");
        auto* object =
            Engine::Instantiate(Engine::Resources::LoadTemplate("Bar"), canvasObject->GetTransform());
        return object->GetComponent<Engine::UI::RectTransform>();
    }
};
} // namespace

TEST_F(AdjustResolutionUiRectTest, MovesTheEdgesInByTheOffsetsTheScreenCallsFor) {
    struct Case {
        const char* name;
        bool notched;
        Engine::ScreenOrientation orientation;
        float top, bottom;
    };
    const Case cases[] = {
        {"full height, portrait", false, Engine::ScreenOrientation::Portrait, 10, 0},
        {"full height, landscape", false, Engine::ScreenOrientation::LandscapeLeft, 10, 0},
        {"full height, upside down", false, Engine::ScreenOrientation::PortraitUpsideDown, 10, 0},
        {"notch, portrait", true, Engine::ScreenOrientation::Portrait, 88, 20},
        {"notch, landscape right", true, Engine::ScreenOrientation::LandscapeRight, 30, 40},
    };
    Engine::SceneManager::CreateScene("UI");
    for (const Case& c : cases) {
        Engine::Screen::SetResolution(750, 1334);
        Engine::Screen::SetOrientation(c.orientation);
        // Leaves 68 free below and 66 above (1334 - 68 - 1200), which is what selects the iPhoneX
        // offsets.
        if (c.notched) Engine::Screen::SetSafeArea({0, 68, 750, 1200});
        Engine::UI::RectTransform* bar = Bar();
        // Read before the first frame, while the template's own values still stand.
        const Engine::Vector2 min = bar->OffsetMin(), max = bar->OffsetMax();
        Engine::Runtime::RunFrame();
        EXPECT_FLOAT_EQ(bar->OffsetMax().y, max.y - c.top) << c.name;
        EXPECT_FLOAT_EQ(bar->OffsetMin().y, min.y + c.bottom) << c.name;
        // NormalOffset has left and right set to 7, yet the horizontal edges must stay put.
        EXPECT_FLOAT_EQ(bar->OffsetMin().x, min.x) << c.name << ": x unchanged";
        EXPECT_FLOAT_EQ(bar->OffsetMax().x, max.x) << c.name << ": x unchanged";
        // With a notch in portrait, 200 - 88 - 20 leaves 92.
        EXPECT_FLOAT_EQ(bar->GetRect().height, 200 - c.top - c.bottom) << c.name;
        // Applying the offsets on every frame would take them off twice and give -16 in that case.
        Engine::Runtime::RunFrame();
        EXPECT_FLOAT_EQ(bar->GetRect().height, 200 - c.top - c.bottom) << c.name << ": once only";
        Engine::Object::Destroy(bar->GetSceneObject());
    }
    EXPECT_EQ(ViewAreaOffset(88, 20, 0, 0) - ViewAreaOffset(10, 0, 7, 7), ViewAreaOffset(78, 20, -7, -7));
}
