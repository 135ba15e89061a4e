/*
 * Feeds pointer input into the UI and checks what is hit, what is clicked and which answers change
 * with the hierarchy. Input calls only record pointer state; a frame must run before the event
 * system turns it into presses and clicks, whereas EventSystem::Raycast answers at once. The later
 * tests guard kept results: they ask once, change the UI, and ask again, so a result that was not
 * refreshed shows up as a wrong second answer. Positions are screen pixels on a 750 x 1334 screen.
 */
#include "Engine/UI/EventSystem.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/PointerOverUi.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Image.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace Engine;
using namespace Engine::UI;

namespace {
// A 300 x 100 button at the screen centre (375, 667) with a label child.
class EventSystemTest : public Tests::UiFixture {
protected:
    // The label lies over the middle of the button and is a raycast target itself, so a press
    // there hits the child first and must still count for the button.
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* rect = Element("Next", {0, 0}, {300, 100});
        image = rect->GetSceneObject()->AddComponent<Image>();
        button = rect->GetSceneObject()->AddComponent<Button>();
        button->OnClick().Subscribe([this] { ++clicks; });
        RectTransform* label = Element("Label", {0, 0}, {200, 60}, rect->GetSceneObject());
        label->GetSceneObject()->AddComponent<Image>(); // a raycast target on the button's child
    }

    // Presses at the first point, moves through those between and releases at the last, with a
    // frame after each step so that every one is seen separately. A path of two points has no
    // moves: {inside, outside} is pressed at one and released at the other. The path must not be
    // empty.
    void Tap(std::vector<Vector2> path) {
        Input::PointerDown(0, path.front(), true);
        Runtime::RunFrame();
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            Input::PointerMove(0, path[i], true);
            Runtime::RunFrame();
        }
        Input::PointerUp(0, path.back(), true);
        Runtime::RunFrame();
        Runtime::RunFrame();
    }

    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    // The button covers x 225 to 525 and y 617 to 717, the label x 275 to 475 and y 637 to 697;
    // outside misses both by far.
    const Vector2 inside{375, 667}, onLabel{400, 670}, outside{375, 900};
};
} // namespace

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        int clicks;
    };
    // Where the pointer is pressed and where it is released decide, not the way between them:
    // leaving the button and coming back still clicks.
    const std::vector<Case> cases = {
        {"press and release inside", {inside, inside}, 1},
        {"on the label child", {onLabel, onLabel}, 1},
        {"released elsewhere", {inside, outside}, 0},
        {"pressed elsewhere", {outside, inside}, 0},
        {"out and back in before the release", {inside, outside, inside}, 1},
    };
    for (const auto& c : cases) {
        clicks = 0;
        Tap(c.path);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // The pressed state must also be gone when the release happened elsewhere, or the button
        // would stay shrunk.
        EXPECT_FALSE(button->IsPressed()) << c.name;
    }
}

// Each obstacle is taken away before the next is added, so a count of 0 belongs to the one at
// hand. clicks is never reset, and the single click at the end proves that nothing came through
// before.
TEST_F(EventSystemTest, NoClickWhenNotInteractableOrCovered) {
    button->SetInteractable(false);
    Tap({inside, inside});
    EXPECT_EQ(clicks, 0) << "not interactable";
    EXPECT_GT(button->Greyness(), 0.0f);

    button->SetInteractable(true);
    button->GetSceneObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap({inside, inside});
    EXPECT_EQ(clicks, 0) << "under a non-interactable group";
    button->GetSceneObject()->GetComponent<CanvasGroup>()->SetInteractable(true);

    // A canvas drawn later covers the button.
    auto* overlay = SceneObject::Create("Overlay");
    // A canvas of its own with a higher sorting order, so its full-screen image is hit before the
    // button although the two share no parent.
    overlay->AddComponent<Canvas>()->SetSortingOrder(5);
    Element("Curtain", {0, 0}, {750, 1334}, overlay)->GetSceneObject()->AddComponent<Image>();
    Tap({inside, inside});
    EXPECT_EQ(clicks, 0) << "covered by a higher canvas";

    overlay->SetActive(false);
    Tap({inside, inside});
    EXPECT_EQ(clicks, 1) << "uncovered again";
}

TEST_F(EventSystemTest, APressedButtonShrinksUntilReleased) {
    Input::PointerDown(0, inside, true);
    // The press effect moves over several frames; ten are enough for the scale to settle at 0.95,
    // and ten more bring it back to 1 after the release.
    Runtime::RunFrames(10);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NEAR(button->PressScale(), 0.95f, 1e-4f);
    EXPECT_LT(button->Tint().r, 1.0f);
    Input::PointerUp(0, inside, true);
    Runtime::RunFrames(10);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FLOAT_EQ(button->PressScale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerOverUiFollowsRaycastTargets) {
    Runtime::RunFrame();
    ASSERT_NE(EventSystem::Current(), nullptr) << "the canvas makes one";
    // Asks the same question for a touch and for the mouse at one point. The touch is released
    // again and two frames are run, so the next call starts without a pointer held down.
    auto overAt = [](Vector2 p) {
        Input::PointerDown(0, p, true);
        Runtime::RunFrame();
        bool touch = PointerOverUi::IsOverUi(0);
        Input::MouseMove(p);
        bool mouse = EventSystem::Current()->IsPointerOverGameObject();
        EXPECT_EQ(touch, mouse) << "touch and mouse agree at " << p.x << "," << p.y;
        Input::PointerUp(0, p, true);
        Runtime::RunFrames(2);
        return touch;
    };
    EXPECT_TRUE(overAt(inside));
    EXPECT_FALSE(overAt(outside));
    EXPECT_FALSE(PointerOverUi::IsOverUi(3)) << "no such touch";

    image->SetRaycastTarget(false);
    EXPECT_TRUE(overAt(onLabel)) << "the label is still a target";
    // The point 250, 667 lies on the button but left of the label, which begins at 275, so only
    // the button's own image could be hit there.
    EXPECT_FALSE(overAt({250, 667})) << "the button's own image no longer is";
    image->SetRaycastTarget(true);

    // The group sits on the button's object and also covers its child, so the label under the
    // point lets the hit through too.
    button->GetSceneObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_FALSE(overAt(inside)) << "a group that does not block raycasts";
    button->GetSceneObject()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);

    button->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(overAt(inside)) << "inactive";
}

TEST_F(EventSystemTest, ObserversMayDestroyTheButtonTheyHearFrom) {
    // Subscribed after the fixture's counter. The button is destroyed while it is still publishing
    // its click, and the rest of the frame has to cope with that; afterwards neither it nor its
    // label can be hit.
    button->OnClick().Subscribe([this] { Object::Destroy(button->GetSceneObject()); });
    Tap({inside, inside});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Raycast(inside), nullptr);
}

// Hit targets are kept between queries: every change of the UI made between two queries, with no
// frame in between (but for what only a frame's end completes), must show in the second answer.
TEST_F(EventSystemTest, AChangeBetweenTwoQueriesChangesTheAnswer) {
    struct Panel {
        SceneObject* holder;
        RectTransform* rect;
        Image* image;
    };
    struct Case {
        const char* name;
        // Makes the change; returns what the second query must hit.
        std::function<Graphic*(Panel&)> change;
    };
    // Away from the button: a 100 x 100 panel centred at (375, 1067), asked 30 px off its centre.
    const Vector2 point{405, 1097};
    SceneObject* overlay = nullptr;
    const std::vector<Case> cases = {
        {"moved through its Transform",
         [](Panel& p) {
             // Goes past RectTransform to the plain Transform, so a kept hit list that watched
             // only anchored positions would miss it.
             p.rect->GetTransform()->SetLocalPosition({0, 200, 0});
             return nullptr;
         }},
        {"moved by its anchored position",
         [](Panel& p) {
             // The panel now spans x 125 to 225, away from the point at 405.
             p.rect->SetAnchoredPosition({-200, 0});
             return nullptr;
         }},
        {"shrunk",
         [](Panel& p) {
             // A 40 x 40 panel reaches only 20 px from its centre, while the point is 30 px off in
             // both directions; at 100 x 100 it reached 50.
             p.rect->SetSizeDelta({40, 40});
             return nullptr;
         }},
        {"deactivated",
         [](Panel& p) {
             p.rect->GetSceneObject()->SetActive(false);
             return nullptr;
         }},
        {"its parent deactivated",
         [](Panel& p) {
             // The panel's own active flag does not change here; it is hidden through its parent
             // alone.
             p.holder->SetActive(false);
             return nullptr;
         }},
        {"graphic disabled",
         [](Panel& p) {
             p.image->SetEnabled(false);
             return nullptr;
         }},
        {"no longer a raycast target",
         [](Panel& p) {
             p.image->SetRaycastTarget(false);
             return nullptr;
         }},
        {"under a group that lets hits through",
         [](Panel& p) {
             p.holder->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             return nullptr;
         }},
        {"destroyed",
         [](Panel& p) {
             // No frame is run: a destroyed object has to stop being hit at once.
             Object::Destroy(p.rect->GetSceneObject());
             return nullptr;
         }},
        {"graphic destroyed (a component goes at the end of the frame)",
         [](Panel& p) {
             Object::Destroy(p.image);
             Runtime::RunFrame();
             return nullptr;
         }},
        {"moved under a hidden object",
         [this](Panel& p) {
             // The hidden object has the holder's position and size, so the panel stays where it
             // was and only the inactive parent can explain the miss.
             RectTransform* hidden = Element("Hidden", {0, 400}, {100, 100});
             hidden->GetSceneObject()->SetActive(false);
             p.rect->GetTransform()->SetParent(hidden->GetTransform());
             return nullptr;
         }},
        {"the canvas scaled up",
         [this](Panel&) {
             // Offsets from the centre double, so the panel's centre goes from 400 to 800 px away
             // and the panel covers y 1367 to 1567, beyond the point at 1097.
             canvas->SetScaleFactor(2.0f);
             return nullptr;
         }},
        {"a scaler added to the canvas",
         [this](Panel&) {
             // Half the screen size as reference gives a factor of 2, so the panel moves away as
             // in the case before, this time through the scaler.
             canvasObject->AddComponent<CanvasScaler>()->SetReferenceResolution({375, 667});
             return nullptr;
         }},
        {"covered by a new element",
         [this](Panel& p) -> Graphic* {
             // Added after the panel under the same parent, so it is drawn over it and must be the
             // one that is hit.
             return Element("Cover", {0, 0}, {100, 100}, p.holder)->GetSceneObject()->AddComponent<Image>();
         }},
        {"covered by a new canvas",
         [&](Panel&) -> Graphic* {
             overlay = SceneObject::Create("Overlay");
             overlay->AddComponent<Canvas>()->SetSortingOrder(3);
             auto* curtain = overlay->AddComponent<Image>();
             overlay->GetComponent<RectTransform>()->SetSizeDelta({750, 1334});
             return curtain;
         }},
    };
    for (const auto& c : cases) {
        auto* holder = Element("Holder", {0, 400}, {100, 100})->GetSceneObject();
        Panel panel{holder, Element("Panel", {0, 0}, {100, 100}, holder), nullptr};
        panel.image = panel.rect->GetSceneObject()->AddComponent<Image>();
        // This query also fills whatever is kept between queries. Without it the second one would
        // be worked out afresh and could not reveal an outdated answer.
        ASSERT_EQ(EventSystem::Raycast(point), panel.image) << c.name;
        Graphic* expected = c.change(panel);
        EXPECT_EQ(EventSystem::Raycast(point), expected) << c.name;
        // A fresh start for the next case.
        for (const auto& child : canvasObject->Children())
            if (child->Name() != "Next") Object::Destroy(child.get());
        // The exchange leaves null behind, so the overlay is destroyed once and the following
        // cases do not touch it again.
        if (overlay) Object::Destroy(std::exchange(overlay, nullptr));
        if (auto* scaler = canvasObject->GetComponent<CanvasScaler>()) Object::Destroy(scaler);
        canvas->SetScaleFactor(1.0f);
        // Components go at the end of a frame, so the scaler must be given one, or it would still
        // set the factor in the next case.
        Runtime::RunFrame();
    }
}

// Root canvases, driven rectangles and interactability are kept between asks; each follows the
// hierarchy as it changes.
TEST_F(EventSystemTest, KeptAnswersFollowTheHierarchy) {
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    // The group is on the canvas object, two levels of lookup away from a flag on the button
    // itself: IsInteractable has to consider the ancestors as well.
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable()) << "a locked group on the canvas";
    group->SetInteractable(true);
    EXPECT_TRUE(button->IsInteractable()) << "unlocked";
    RectTransform* locked = Element("Locked", {0, 0}, {10, 10});
    locked->GetSceneObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    // Neither the button nor the group is changed, only the parent link, and that alone must renew
    // the kept answer.
    button->GetTransform()->SetParent(locked->GetTransform());
    EXPECT_FALSE(button->IsInteractable()) << "moved under a locked group";
    // Components go at the end of the frame.
    Object::Destroy(locked->GetSceneObject()->GetComponent<CanvasGroup>());
    Runtime::RunFrame();
    EXPECT_TRUE(button->IsInteractable()) << "that group destroyed";

    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    // The 750 x 1334 screen is twice this reference in both directions, so the factor is 2
    // whatever the match value; at 1500 x 2668 it becomes 4.
    scaler->SetReferenceResolution({375, 667});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f) << "a scaler added";
    Screen::SetResolution(1500, 2668);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 4.0f) << "a larger screen";
    // In this mode the screen size no longer matters and the scaler's own factor, 1 by default,
    // applies.
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f) << "constant pixel size";
    Object::Destroy(scaler);
    Runtime::RunFrame();
    canvas->SetScaleFactor(0.5f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f) << "the canvas's own factor, its scaler destroyed";
    // The resolution is static and would carry over to other tests; the size expected further down
    // also needs the default screen.
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);

    RectTransform* wide = Element("Wide", {0, 0}, {400, 50});
    RectTransform* tall = Element("Tall", {0, 0}, {50, 400});
    RectTransform* fill = Element("Fill", {0, 0}, {0, 0}, wide->GetSceneObject());
    // Anchors at opposite corners with a size delta of 0 make the rectangle exactly as large as
    // its parent, so its size shows which parent was used.
    fill->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(fill->Size(), Vector2(400, 50));
    fill->GetTransform()->SetParent(tall->GetTransform());
    EXPECT_EQ(fill->Size(), Vector2(50, 400)) << "stretched over its new parent";

    auto* inner = SceneObject::Create("Inner");
    auto* innerCanvas = inner->AddComponent<Canvas>();
    auto* innerRect = inner->GetComponent<RectTransform>();
    // While its canvas is a root, the rectangle takes the screen's size and this value has no
    // visible effect. It is kept, though, and applies as soon as the canvas is nested in another.
    innerRect->SetSizeDelta({80, 40});
    EXPECT_TRUE(innerCanvas->IsRootCanvas());
    EXPECT_EQ(innerRect->Size(), Vector2(750, 1334)) << "driven by its canvas";
    inner->GetTransform()->SetParent(canvasObject->GetTransform());
    EXPECT_FALSE(innerCanvas->IsRootCanvas()) << "moved into another canvas";
    EXPECT_EQ(innerRect->Size(), Vector2(80, 40)) << "then a rectangle of its own";
    // Destroys the Canvas component but not its object: the inner canvas keeps its parent and
    // becomes a root because no canvas is left above it.
    Object::Destroy(canvas);
    Runtime::RunFrame();
    EXPECT_TRUE(innerCanvas->IsRootCanvas()) << "the outer canvas destroyed";
}
