/*
 * Puts a ClickDetector on a 300 by 100 element and checks that it takes raycasts inside its rect
 * while leaving the rendered frame black there.
 */
#include "LoomLib/View/ClickDetector.h"

#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/RenderSystem.h"
#include "Engine/UI/EventSystem.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

namespace {
class ClickDetectorTest : public Tests::UiFixture {};
} // namespace

TEST_F(ClickDetectorTest, CatchesHitsAndDrawsNothing) {
    Engine::UI::RectTransform* rect = Element("Catcher", {0, 0}, {300, 100});
    auto* detector = rect->GetSceneObject()->AddComponent<LoomLib::View::ClickDetector>();
    Engine::Runtime::RunFrame();
    EXPECT_EQ(Engine::UI::EventSystem::Raycast({375, 667}), detector);
    // 233 units off the centre line is well past the half height of 50, so nothing is hit.
    EXPECT_EQ(Engine::UI::EventSystem::Raycast({375, 900}), nullptr);

    Engine::Rendering::Framebuffer frame(750, 1334);
    frame.Clear(Engine::Color::Black());
    Engine::RenderSystem::Render(frame);
    EXPECT_EQ(frame.At(375, 667).r, 0) << "nothing is drawn where it lies";
}
