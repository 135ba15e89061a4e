/*
 * Checks the two jobs of the progress bar: placing separator lines, and moving the fill towards a
 * target. The fixture writes two small templates, a line and a bar that refers to it, and
 * instantiates the bar. Both jobs need frames to run, since replaced lines go at the end of a
 * frame and the fill moves a little in each.
 */
#include "App/Core/View/UIProgress.h"

#include "Engine/Content/Resources.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Content/Template.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

using App::Core::View::UIProgress;
using Engine::Runtime;

namespace {

class UIProgressTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteContent("Line.json",
                     R"({"name": "Line", "components": [{"type": "RectTransform", "sizeDelta": [4, 20]}]})");
        // The width of 300 is what the expected line positions are worked out from. The line is
        // referred to by the name of its template, Line.
        WriteContent("Bar.json", R"({"name": "Progress",
            "components": [{"type": "RectTransform", "sizeDelta": [300, 30]},
                           {"type": "UIProgress", "_mBarImage": {"ref": "Fill", "component": "Image"},
                            "_SeparateLineTemplateRect": "Line"}],
            "children": [{"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [300, 30]},
                                                         {"type": "Image"}]}]})");
        auto* root = Engine::Instantiate(Engine::Resources::LoadTemplate("Bar"));
        ASSERT_NE(root, nullptr);
        progress = root->GetComponent<UIProgress>();
        fill = root->FindChild("Fill")->GetComponent<Engine::UI::Image>();
    }
    std::vector<float> LineXs() const {
        std::vector<float> xs;
        for (auto* line : progress->SeparateLines())
            xs.push_back(line->GetComponent<Engine::UI::RectTransform>()->AnchoredPosition().x);
        return xs;
    }
    UIProgress* progress = nullptr;
    Engine::UI::Image* fill = nullptr;
};

TEST_F(UIProgressTest, SeparatorsDivideTheBarIntoEqualSegments) {
    struct Case {
        int count;
        std::vector<float> xs;
    };
    // The bar runs from -150 to 150 and n segments need n - 1 lines. With 4, a segment is 75 wide
    // and the lines stand at -75, 0 and 75; 1 and 0 need none. The counts go down and up again, so
    // lines left from an earlier case would be noticed.
    const Case cases[] = {{4, {-75, 0, 75}}, {2, {0}}, {1, {}}, {0, {}}, {3, {-50, 50}}};
    for (const Case& c : cases) {
        progress->SetSeparate(c.count);
        Runtime::RunFrame(); // the replaced lines are gone at the end of the frame
        EXPECT_EQ(LineXs(), c.xs) << c.count << " segments";
        // The one extra child is Fill.
        EXPECT_EQ(static_cast<std::size_t>(progress->GetTransform()->ChildCount()), 1 + c.xs.size())
            << c.count << " segments";
    }
}

TEST_F(UIProgressTest, TheBarGlidesTowardsItsTarget) {
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    progress->SetProgress(1.0f);
    Runtime::RunSeconds(0.25f);
    const float partway = fill->FillAmount();
    EXPECT_GT(partway, 0.4f);
    EXPECT_LT(partway, 0.8f) << "about 1 - e^-1 after a quarter second";
    Runtime::RunSeconds(3.0f);
    // The glide slows down as it nears the target, so the result is compared with a tolerance.
    EXPECT_NEAR(fill->FillAmount(), 1.0f, 1e-3f);
    progress->SetProgressImmediately(0.3f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.3f);
    // A further frame shows that the target has moved as well; otherwise the bar would glide back
    // towards 1.
    Runtime::RunFrame();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.3f);
}

} // namespace
