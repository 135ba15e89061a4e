/*
 * Checks the full-screen cover that hides and reveals the game between scenes. The controller
 * drives a cover image by writing the _Threshold value of its material, where 1 is fully covered
 * and 0 is uncovered. The tests start a transition, run engine time and read back the threshold,
 * the visibility of the cover object and the callbacks. The last test draws the cover from the
 * shipped content and looks at pixels instead.
 */
#include "LoomLib/SceneTransitionsController.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/CoverShaders.h"
#include "Engine/UI/Image.h"
#include "Support/LogCapture.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using LoomLib::SceneTransitionsController;
using kType = LoomLib::SceneTransitionsController::kType;

namespace {

// A full-screen cover image under the canvas, the controller beside the canvas, and the two
// materials as assets would give them (threshold 0).
class SceneTransitionsControllerTest : public Tests::UiFixture {
protected:
    // Builds the scene by hand, in the state the shipped cover also starts from: the cover object
    // is inactive until a transition shows it. The controller needs its image and materials before
    // SetType can pick a look, so those setters come first.
    void SetUp() override {
        UiFixture::SetUp();
        auto* coverObject = Element("Cover", {0, 0}, {750, 1334})->GetSceneObject();
        cover = coverObject->AddComponent<Engine::UI::Image>();
        coverObject->SetActive(false);
        // The order matters, because SetType uses the type as an index into this list: Black is
        // entry 0 and Soft is entry 1.
        for (auto shader : {Engine::UI::CoverShaders::Black, Engine::UI::CoverShaders::Soft}) {
            auto material = std::make_shared<Engine::Material>(Engine::Color::Black());
            material->SetShader(std::string(shader));
            material->SetFloat("_Threshold", 0.0f);
            materials.push_back(material);
        }
        controller = canvasObject->AddComponent<SceneTransitionsController>();
        controller->SetCoverImage(cover);
        controller->SetMaterials(materials);
        controller->SetType(kType::Black);
    }
    bool Shown() const { return cover->GetSceneObject()->ActiveSelf(); }
    // The fallback of -1 lies outside the 0 to 1 range, so a material without the property cannot
    // pass for a covered or uncovered one.
    float Threshold() const { return cover->SharedMaterial()->GetFloat("_Threshold", -1.0f); }

    Engine::UI::Image* cover = nullptr;
    SceneTransitionsController* controller = nullptr;
    std::vector<std::shared_ptr<Engine::Material>> materials;
};

} // namespace

TEST_F(SceneTransitionsControllerTest, TransitionInUncoversOverItsDurationThenHidesThenCallsBack) {
    std::vector<std::string> events;
    // The callback records whether the cover was still visible when it ran, which lets the final
    // comparison prove the order of hiding and calling back.
    controller->TransitionIn(0.5f, [&] { events.push_back(Shown() ? "callback, cover shown" : "callback"); });
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Threshold(), 1.0f) << "covered from the first frame";

    float last = 1.0f, atQuarter = -1.0f;
    // The time limit of 1 second ends the loop if the callback does not come.
    while (events.empty() && Engine::Time::GameTime() < 1.0f) {
        Engine::Runtime::RunFrame();
        // In the frame of the callback the cover is already hidden, so the checks below would not
        // hold for it.
        if (!events.empty()) break;
        EXPECT_TRUE(Shown());
        EXPECT_LE(Threshold(), last) << "at " << Engine::Time::GameTime();
        last = Threshold();
        // Takes the first frame at or after a quarter second. The small margin allows for rounding
        // in the summed frame times.
        if (atQuarter < 0.0f && Engine::Time::GameTime() >= 0.25f - 1e-4f) atQuarter = Threshold();
    }
    EXPECT_EQ(events, std::vector<std::string>{"callback"}) << "hidden before the callback";
    // One and a half frames of slack at 60 frames a second, about 0.025 seconds.
    EXPECT_NEAR(Engine::Time::GameTime(), 0.5f, 1.5f / 60.0f);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Threshold(), 0.0f);
    // The default ease (out-quad) is three quarters through at half time.
    EXPECT_NEAR(atQuarter, 0.25f, 0.05f);

    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_EQ(events.size(), 1u) << "called back once";
}

TEST_F(SceneTransitionsControllerTest, TransitionOutCoversAndStaysShown) {
    int calls = 0;
    controller->TransitionOut(0.5f, [&] { ++calls; });
    EXPECT_FLOAT_EQ(Threshold(), 0.0f);
    Engine::Runtime::RunSeconds(0.25f);
    // Covering runs upward, so the same ease stands near 0.75 here, while a linear one would be at
    // about 0.5.
    EXPECT_GT(Threshold(), 0.5f);
    EXPECT_LT(Threshold(), 1.0f);
    EXPECT_EQ(calls, 0);
    // This brings the total to 0.55 seconds, just past the end of the transition.
    Engine::Runtime::RunSeconds(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(Threshold(), 1.0f);
    EXPECT_TRUE(Shown());

    // Without a callback it still covers.
    controller->SetType(kType::Soft);
    controller->TransitionOut(0.2f, nullptr);
    Engine::Runtime::RunSeconds(0.3f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Threshold(), 1.0f);
}

TEST_F(SceneTransitionsControllerTest, PrepareCoversAtOnceAndDisableHides) {
    controller->PrepareTransitionIn();
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Threshold(), 1.0f);
    controller->Disable();
    EXPECT_FALSE(Shown());
}

TEST_F(SceneTransitionsControllerTest, SetTypeChangesTheLookAndLeavesTheAssetsAsLoaded) {
    controller->SetType(kType::Soft);
    controller->PrepareTransitionIn();
    EXPECT_EQ(cover->SharedMaterial()->Shader(), Engine::UI::CoverShaders::Soft);
    EXPECT_FLOAT_EQ(Threshold(), 1.0f);
    // Index 1 is the Soft material. It must still hold the 0 from SetUp although the cover now
    // shows 1, otherwise one use would alter the asset for later ones.
    EXPECT_FLOAT_EQ(materials[1]->GetFloat("_Threshold"), 0.0f) << "the cover writes to its own copy";

    controller->SetType(kType::Black);
    EXPECT_EQ(cover->SharedMaterial()->Shader(), Engine::UI::CoverShaders::Black);

    Tests::LogCapture errors;
    // With two materials the valid indices are 0 and 1. The values 2 and -1 fall just outside on
    // either side, and one line is logged for each.
    controller->SetType(static_cast<kType>(2));
    controller->SetType(static_cast<kType>(-1));
    EXPECT_EQ(errors.Lines().size(), 2u);
    EXPECT_EQ(cover->SharedMaterial()->Shader(), Engine::UI::CoverShaders::Black) << "look kept";
}

TEST_F(SceneTransitionsControllerTest, OverlappingTransitionsBothRunToTheirEnd) {
    std::vector<std::string> calls;
    controller->TransitionOut(0.5f, [&] { calls.push_back("out"); });
    Engine::Runtime::RunSeconds(0.2f);
    // Starts at 0.2 and ends at 0.4 seconds, while the first transition runs on to 0.5. Neither
    // cancels the other, so "in" is recorded before "out" and the final threshold is the covering
    // one.
    controller->TransitionIn(0.2f, [&] { calls.push_back("in"); });
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"}));
    EXPECT_FLOAT_EQ(Threshold(), 1.0f) << "the longer cover wrote last";
}

TEST_F(SceneTransitionsControllerTest, EndsQuietlyWithItsController) {
    int calls = 0;
    controller->TransitionIn(0.5f, [&] { ++calls; });
    Engine::Runtime::RunSeconds(0.1f);
    Engine::Object::Destroy(controller);
    // Runs far beyond the 0.5 seconds the transition had left to go, so a late callback would be
    // counted.
    Engine::Runtime::RunSeconds(1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneTransitionsControllerTest, WithoutACoverStillCallsBack) {
    controller->SetCoverImage(nullptr);
    Tests::LogCapture errors;
    int calls = 0;
    controller->TransitionOut(0.1f, [&] { ++calls; });
    // A zero duration must also reach its callback when there is no image.
    controller->TransitionIn(0.0f, [&] { ++calls; });
    Engine::Runtime::RunSeconds(0.2f);
    EXPECT_EQ(calls, 2) << "the game must never wait for a cover that is not there";
    EXPECT_FALSE(errors.Lines().empty());
}

TEST_F(SceneTransitionsControllerTest, TheShippedCoverStartsHiddenAndCoversTheWholeScreen) {
    Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
    // Drops resources cached earlier, so the template is loaded from the content path set above.
    Engine::Resources::ClearCache();
    Tests::LogCapture errors;
    auto* root = Engine::Instantiate(Engine::Resources::LoadTemplate("UI/TransitionCover"));
    ASSERT_NE(root, nullptr);
    auto* shipped = root->GetComponent<SceneTransitionsController>();
    ASSERT_NE(shipped, nullptr);
    ASSERT_NE(shipped->CoverImage(), nullptr);
    EXPECT_FALSE(shipped->CoverImage()->GetSceneObject()->ActiveSelf());
    canvasObject->SetActive(false); // only the shipped canvas draws

    // Each call starts from a white frame, so dark pixels can come from the cover alone and white
    // ones mean nothing was drawn over them.
    auto draw = [] {
        Engine::Rendering::Framebuffer frame(Engine::Screen::Width(), Engine::Screen::Height());
        frame.Clear(Engine::Color::White());
        Engine::UI::CanvasRenderer::DrawAll(frame);
        return frame;
    };
    for (kType type : {kType::Black, kType::Soft}) {
        shipped->SetType(type);
        shipped->PrepareTransitionIn();
        auto frame = draw();
        // The first and last pixels of the 750 by 1334 screen and its middle. A cover that is too
        // small or shifted would miss a corner.
        for (auto [x, y] : {std::pair{0, 0}, {749, 1333}, {375, 667}})
            EXPECT_EQ(frame.At(x, y).a, 255) << static_cast<int>(type) << " at " << x << "," << y;
        EXPECT_LT(frame.At(749, 1333).r, 60) << "a dark cover";
    }
    shipped->TransitionIn(0.1f, nullptr);
    Engine::Runtime::RunSeconds(0.2f);
    EXPECT_EQ(draw().At(375, 667).r, 255) << "uncovered";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
}
