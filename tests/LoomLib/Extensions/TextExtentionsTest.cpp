/*
 * Checks how numbers are written into text labels and how a label counts from one number to
 * another. The formatting and step size helpers are tested on their own first, as plain functions.
 * The animation tests then start a count on a label, run frames and compare the sequence of texts
 * shown, which has to begin with the start value and end on the target.
 */
#include "LoomLib/Extensions/TextExtentions.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Text.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Engine::Runtime;
using LoomLib::Extensions::TextExtentions;

namespace {

// The unit appears only above 1000, so 1000 itself stays as it is while 1001 becomes 1K. The
// decimal is cut, not rounded: 1550 gives 1.5K and 999999 stays at 999.9K. A decimal of zero is
// left out.
TEST(TextExtentions, AppendUnitKeepsOneTruncatedDecimal) {
    struct Case {
        std::uint64_t number;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1000"},
        {1001, "1K"},
        {1100, "1.1K"},
        {1500, "1.5K"},
        {1550, "1.5K"},
        {999999, "999.9K"},
        {1000000, "1M"},
        {1500000, "1.5M"},
        {12345678, "12.3M"},
        {1000000000, "1G"},
        {18446744073709551615ull, "18.4E"},
        // A negative count reaches the unsigned form wrapped, and shows as the huge number it became.
        {static_cast<std::uint64_t>(std::int64_t{-1500}), "18.4E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextExtentions::AppendUnit(c.number), c.text) << c.number;
}

// The distance is divided by 50 and truncated: 125 / 50 gives 2. Where that yields 0 for two
// different numbers, the step is 1 in the direction of the target, as for 40 to 10. Only equal
// ends give 0.
TEST(TextExtentions, WholeStepsAreAFiftiethOfTheDistanceOrOne) {
    struct Case {
        int from, to, step;
    };
    const Case cases[] = {{10, 40, 1}, {40, 10, -1}, {0, 125, 2},  {100, 0, -2}, {0, 49, 1},
                          {0, 50, 1},  {0, 100, 2},  {0, -50, -1}, {5, 5, 0},    {0, 1000, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(TextExtentions::WholeStep(c.from, c.to), c.step) << c.from << " -> " << c.to;
}

// Rounding to the format comes first and trailing zeros go afterwards: 1.236 becomes 1.24, while
// 3.00 is shown as 3.
TEST(TextExtentions, FractionsShowTheShortestFormOfTheRoundedValue) {
    EXPECT_EQ(TextExtentions::FormatFraction(2.5f, "F2"), "2.5");
    EXPECT_EQ(TextExtentions::FormatFraction(3.0f, "F2"), "3");
    EXPECT_EQ(TextExtentions::FormatFraction(1.236f, "F2"), "1.24");
    EXPECT_EQ(TextExtentions::FormatFraction(1.25f, "F0"), "1");
}

class TextExtentionsRunTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* object = Engine::SceneObject::Create("Label");
        rich = object->AddComponent<Engine::UI::RichText>();
        plain = Engine::SceneObject::Create("Plain")->AddComponent<Engine::UI::Text>();
    }
    // Every text the label shows until it settles, starting with the current one (a count-up
    // shows its first number as it starts).
    static std::vector<std::string> Shown(Engine::UI::Text* label, int frames) {
        std::vector<std::string> shown{label->GetText()};
        for (int i = 0; i < frames; ++i) {
            Runtime::RunFrame();
            // Only changes are recorded, so a text that stays for many frames counts once, and so
            // do two steps that format alike.
            if (label->GetText() != shown.back()) shown.push_back(label->GetText());
        }
        return shown;
    }
    Engine::UI::RichText* rich = nullptr;
    Engine::UI::Text* plain = nullptr;
};

TEST_F(TextExtentionsRunTest, WholeCountsStepFromTheStartAndEndExactlyOnTheTarget) {
    struct Case {
        int from, to;
        int steps;
    };
    // The duration gives each step a second; the time limit may cut the last step short.
    const Case cases[] = {{10, 40, 30}, {0, 125, 62}, {100, 0, 50}, {3, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        const int add = TextExtentions::WholeStep(c.from, c.to);
        TextExtentions::NumberAnimation(rich, static_cast<float>(c.steps), c.from, c.to, "", " coins");
        // This allows 60 frames for each step and 120 more for the count to settle.
        auto shown = Shown(rich, c.steps * 60 + 120);
        EXPECT_EQ(shown.front(), std::to_string(c.from) + " coins");
        EXPECT_EQ(shown.back(), std::to_string(c.to) + " coins");
        EXPECT_GE(static_cast<int>(shown.size()), c.steps) << "one text a step, and the target";
        // From 0 to 125 the step is 2, so the label shows 0, 2, up to 124, and then 125. That is
        // 64 texts for 62 steps, the upper limit.
        EXPECT_LE(static_cast<int>(shown.size()), c.steps + 2);
        // The last text is left out of the loop, since the target need not be a whole number of
        // steps away from the start: 125 is no multiple of 2.
        for (std::size_t i = 0; i + 2 < shown.size(); ++i)
            EXPECT_EQ(shown[i + 1], std::to_string(c.from + add * static_cast<int>(i + 1)) + " coins");
    }
}

TEST_F(TextExtentionsRunTest, TheShortFormsReadTheLabelAndTakeAFifthOfASecond) {
    plain->SetText("10pt");
    TextExtentions::NumberAnimation(plain, 100.0f, 60, "pt");
    // A quarter of a second is just past the fixed fifth, so the target can be there only if the
    // requested duration has no effect.
    Runtime::RunSeconds(0.25f);
    EXPECT_EQ(plain->GetText(), "60pt") << "the 100 s asked for is ignored";

    rich->SetText("1.5K"); // not a whole number: counts from 0
    TextExtentions::NumberAnimation(rich, 5.0f, 30, "", "");
    EXPECT_EQ(rich->GetText(), "0");
    Runtime::RunSeconds(0.25f);
    EXPECT_EQ(rich->GetText(), "30");
}

TEST_F(TextExtentionsRunTest, FractionalCountsGoUpAndDownInFiftiethsAndEndOnTheTarget) {
    struct Case {
        float from, to;
        const char* first;
        const char* last;
    };
    const Case cases[] = {{0.0f, 1.0f, "0", "1"}, {1.0f, 0.5f, "1", "0.5"}, {2.0f, 2.0f, "2", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        // Fifty seconds for about fifty steps leaves about a second per step, and the 52 * 60
        // frames below leave a margin after the last one.
        TextExtentions::NumberAnimation(rich, 50.0f, c.from, c.to, "F2", "x", "");
        auto shown = Shown(rich, 60 * 52);
        EXPECT_EQ(shown.front(), std::string("x") + c.first);
        EXPECT_EQ(shown.back(), std::string("x") + c.last);
        // With equal ends there is nothing to count, and the label shows a single text.
        if (c.from != c.to) {
            EXPECT_GE(shown.size(), 40u) << "about fifty steps";
        }
    }
}

TEST_F(TextExtentionsRunTest, UnitCountsShowUnitsAndAFallingOneJumpsToTheTarget) {
    TextExtentions::NumberAnimationWithUnit(rich, 1.0f, 0, 2500);
    auto shown = Shown(rich, 90);
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "2.5K");
    TextExtentions::NumberAnimationWithUnit(rich, 1.0f, 5000, 100);
    // No frame has run since the call, so the target was written at once.
    EXPECT_EQ(rich->GetText(), "100");
    rich->SetText("1.5K"); // the unit text does not parse: from 0
    TextExtentions::NumberAnimationWithUnit(rich, 9.0f, 7);
    EXPECT_EQ(rich->GetText(), "0");
    TextExtentions::SetNumberWithUnit(rich, 1550);
    EXPECT_EQ(rich->GetText(), "1.5K");
}

} // namespace
