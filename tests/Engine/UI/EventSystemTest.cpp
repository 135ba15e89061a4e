#include "Engine/UI/EventSystem.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/PointerOverUi.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace {
// A 300 x 100 button at the screen centre (375, 667) with a label child.
class EventSystemTest : public Tests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* rect = Element("Next", {0, 0}, {300, 100});
        image = rect->GetSceneObject()->AddComponent<Image>();
        button = rect->GetSceneObject()->AddComponent<Button>();
        button->OnClick().Subscribe([this] { ++clicks; });
        RectTransform* label = Element("Label", {0, 0}, {200, 60}, rect->GetSceneObject());
        label->GetSceneObject()->AddComponent<Image>(); // a raycast target on the button's child
    }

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
    const Vector2 inside{375, 667}, onLabel{400, 670}, outside{375, 900};
};
} // namespace

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        int clicks;
    };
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
        EXPECT_FALSE(button->IsPressed()) << c.name;
    }
}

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
    EXPECT_FALSE(overAt({250, 667})) << "the button's own image no longer is";
    image->SetRaycastTarget(true);

    button->GetSceneObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_FALSE(overAt(inside)) << "a group that does not block raycasts";
    button->GetSceneObject()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);

    button->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(overAt(inside)) << "inactive";
}

TEST_F(EventSystemTest, ObserversMayDestroyTheButtonTheyHearFrom) {
    button->OnClick().Subscribe([this] { Object::Destroy(button->GetSceneObject()); });
    Tap({inside, inside});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Raycast(inside), nullptr);
}
