/*
 * Checks where RectTransform puts rectangles, given anchors, pivot, anchored position and size
 * delta. The tests build elements through the fixture or from JSON content, change them, and
 * compare positions converted by ToScreen with numbers worked out by hand. They cover a resized
 * parent, a move made through the plain transform, a scaled canvas and elements read before any
 * frame. Screen positions here have y growing upward, and the unscaled screen is 750 x 1334.
 */
#include "Engine/UI/RectTransform.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/UI/CanvasScaler.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace {
class RectTransformTest : public Tests::UiFixture {};

// The tolerance of 1e-3 absorbs float rounding from the anchor and scale arithmetic; the label
// names the failing case.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
} // namespace

// The panel is 400 x 200 at the screen centre (375, 667): its lower-left corner is (175, 567).
TEST_F(RectTransformTest, RectanglesFollowAnchorsAndPivot) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vector2 size;      // expected
        Vector2 lowerLeft; // expected, screen pixels
    };
    // Size is the anchor span times the parent's size plus sizeDelta: stretched gives 400 - 20 by
    // 200 - 40. The pivot lands on the anchor point plus the position: for the top-right case
    // (575, 767) - (5, 5) = (570, 762), and the 60 x 30 box then reaches down to (510, 732). In
    // the last case the pivot sits at (375, 667), so the corner is 375 - 0.25 * 80 = 355 and 667 -
    // 0.75 * 40 = 637.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {325, 642}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {185, 587}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {380, 160}, {185, 587}},
        {"top-right, pivot on its corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 30}, {60, 30}, {510, 732}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}, {400, 40}, {175, 717}},
        {"off-centre pivot on a centre anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {80, 40},
         {80, 40},
         {355, 637}},
    };
    RectTransform* panel = Element("Panel", {0, 0}, {400, 200});
    for (const auto& c : cases) {
        // The element starts centred with no size; the setters below supply the whole layout, and
        // the rectangle is read only after the last of them.
        RectTransform* rect = Element(c.name, {0, 0}, {0, 0}, panel->GetSceneObject());
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.position);
        Rect r = rect->GetRect();
        ExpectNear(r.Size(), c.size, c.name);
        ExpectNear(ToScreen(rect, r.Min()), c.lowerLeft, c.name);
        // Local space has its origin at the pivot, so the minimum depends on pivot and size alone,
        // not on the position: (-60, -30) for the top-right case.
        ExpectNear(r.Min(), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y},
                   std::string(c.name) + " (pivot at origin)");
    }
}

TEST_F(RectTransformTest, AResizedParentKeepsAnchoredOffsets) {
    RectTransform* panel = Element("Panel", {0, 0}, {400, 200});
    RectTransform* badge = Element("Badge", {-5, -5}, {60, 30}, panel->GetSceneObject());
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    // Only the parent changes; the badge must follow through its anchor without any setter of its
    // own being called.
    panel->SetSizeDelta({600, 300});
    // Still 5 in from the panel's top-right corner (375 + 300, 667 + 150).
    ExpectNear(ToScreen(badge, badge->GetRect().Max()), {670, 812}, "after the resize");
    ExpectNear(badge->AnchoredPosition(), {-5, -5}, "anchored position kept");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rect = Element("Icon", {10, 20}, {50, 50});
    rect->GetTransform()->SetPosition({400, 700, 0});
    // The anchored position is the offset from the canvas centre: (400, 700) - (375, 667) = (25,
    // 33).
    ExpectNear(rect->AnchoredPosition(), {25, 33}, "read back at once");
    // A layout pass computes positions from the anchored values, so the move must have been taken
    // over into them or it would be undone here.
    canvas->UpdateLayout();
    ExpectNear(ToScreen(rect, {0, 0}), {400, 700}, "a layout pass keeps the move");
    rect->SetAnchoredPosition({0, 0});
    ExpectNear(ToScreen(rect, {0, 0}), {375, 667}, "and the anchored position still moves it");
}

TEST_F(RectTransformTest, TheCanvasScalesUnitsToScreenPixels) {
    Screen::SetResolution(1125, 2436);
    canvasObject->AddComponent<CanvasScaler>(); // match width: 1125 / 750 = 1.5
    RectTransform* bar = Element("Bar", {0, 80}, {520, 30});
    bar->SetAnchors({0.5f, 0}, {0.5f, 0});
    canvas->UpdateLayout();
    // The width is matched to 750 units, and the height follows from the same factor: 2436 / 1.5 =
    // 1624.
    ExpectNear(canvas->Size(), {750, 1624}, "canvas units");
    // The bar hangs from the bottom centre, so its 80 units up become 80 * 1.5 = 120 pixels, and x
    // is half of 1125.
    ExpectNear(ToScreen(bar, {0, 0}), {562.5f, 120}, "bar centre in pixels");
    // Subtracting the two corners cancels the position and leaves the scaled size: 520 * 1.5 by 30
    // * 1.5.
    ExpectNear(ToScreen(bar, bar->GetRect().Max()) - ToScreen(bar, bar->GetRect().Min()), {780, 45},
               "bar size");
}

TEST_F(RectTransformTest, ContentElementsStandInPlaceOnceBuilt) {
    WriteContent("Ui/Badge.json", R"({"name": "Badge", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-20, -30], "sizeDelta": [100, 40]}],
        "children": [{"name": "Icon", "components": [
            {"type": "RectTransform", "anchoredPosition": [10, 0], "sizeDelta": [32, 32]},
            {"type": "Image"}]}]})");
    // The icon's JSON gives neither anchors nor pivot, so the expected numbers also rest on both
    // defaulting to the centre.
    SceneObject* badge = Instantiate(Resources::LoadTemplate("Ui/Badge"), canvasObject->GetTransform());
    ASSERT_TRUE(badge);
    // Before any frame: the badge's centre is (730 - 50, 1304 - 20), the icon 10 to its right.
    Vector3 icon = badge->FindChild("Icon")->GetTransform()->Position();
    EXPECT_NEAR(icon.x, 690.0f, 1e-3f);
    EXPECT_NEAR(icon.y, 1284.0f, 1e-3f);
}
