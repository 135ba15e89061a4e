/*
 * Works a dropdown through its buttons: a click on the object's own Button opens the list, and a
 * click on an item's Button chooses its index and closes the list. The fixture records every
 * published value in chosen, so the tests can tell a real change from a repeated choice.
 */
#include "Engine/UI/Dropdown.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::UI;

namespace {

class DropdownTest : public Tests::UiFixture {
protected:
    // Dropdown shares its object with the Button whose clicks open it. One frame is run before a
    // test starts, so the components are set up when the first click comes.
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* rect = Element("Stages", {0, 300}, {300, 80});
        rect->GetSceneObject()->AddComponent<Image>();
        button = rect->GetSceneObject()->AddComponent<Button>();
        dropdown = rect->GetSceneObject()->AddComponent<Dropdown>();
        dropdown->AddOptions({"Field No: 1", "Field No: 2", "Field No: 3"});
        dropdown->OnValueChanged().Subscribe([this](const int& v) { chosen.push_back(v); });
        Runtime::RunFrame();
    }
    Button* button = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> chosen;
};

TEST_F(DropdownTest, AClickOpensTheListAndAnOptionChoosesAndCloses) {
    button->Click();
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->ItemObjects();
    // An assertion that stops the test, because items[2] is read next.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2]->FindChild("Label")->GetComponent<Text>()->GetText(), "Field No: 3");
    items[2]->GetComponent<Button>()->Click();
    Runtime::RunFrame();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(chosen, std::vector<int>{2});

    // Choosing the current option again publishes nothing; the list closes anyway.
    button->Click();
    dropdown->ItemObjects()[2]->GetComponent<Button>()->Click();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST_F(DropdownTest, ValuesAreHeldToTheOptions) {
    // Indices are clamped to the options, here 0 to 2, so 9 becomes 2 and -4 becomes 0.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValue(-4);
    EXPECT_EQ(dropdown->Value(), 0);
    dropdown->ClearOptions();
    button->Click();
    EXPECT_FALSE(dropdown->IsExpanded()) << "nothing to choose from";
}

} // namespace
