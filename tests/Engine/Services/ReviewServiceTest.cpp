/*
 * Checks the review prompt from the request to the stored answer, and the parsing of the ads
 * setting. A review takes two steps: RequestReviewFlow, whose result comes on a later frame, and
 * then LaunchReviewFlow, which shows a card until a button is pressed. The answer can afterwards
 * be read from LastAnswer, from PlayerPrefs and from the analytics file. The parsing test needs no
 * fixture, as it only turns texts into settings.
 */
#include "Engine/Services/ReviewService.h"

#include "Engine/Device/Screen.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Support/AdsFixture.h"

namespace {

using namespace Tests;
using Engine::Services::ReviewService;
using Answer = ReviewService::Answer;

class ReviewServiceTest : public AdsFixture {
protected:
    // The button of the card under a label, pressed as a player would.
    static bool Tap(const std::string& name) {
        // Clicks the first button of that name directly, without a raycast, so it does not notice
        // anything lying over the button. False means that there is no such button.
        for (auto* button : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::Button>()) {
            if (button->GetSceneObject()->Name() != name) continue;
            button->Click();
            return true;
        }
        return false;
    }
};

TEST_F(ReviewServiceTest, TheAnswerIsRecordedAndPlayGoesOn) {
    struct Case {
        const char* button;
        Answer answer;
        const char* stored;
    } const cases[] = {{"Rate", Answer::Rate, "rate"}, {"Later", Answer::Later, "later"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto request = ReviewService::RequestReviewFlow();
        EXPECT_FALSE(request.IsDone()) << "the request answers on a later frame";
        Run(0.05f);
        ASSERT_TRUE(request.IsDone());
        ASSERT_TRUE(request.Result());
        auto flow = ReviewService::LaunchReviewFlow();
        EXPECT_TRUE(ReviewService::IsShowing());
        // The card leaves the play area free and stops no clock.
        const float before = Engine::Time::GameTime();
        // Game time must move by more than 0.4 of these 0.5 seconds; the rest allows for time
        // moving in whole frames.
        Run(0.5f);
        EXPECT_GT(Engine::Time::GameTime(), before + 0.4f);
        Engine::Vector2 centre{Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f};
        // Nothing in the UI is hit at the middle of the screen, so a touch there is not taken by
        // the card.
        EXPECT_EQ(Engine::UI::EventSystem::Raycast(centre), nullptr);

        ASSERT_TRUE(Tap(c.button));
        Run(0.05f);
        EXPECT_TRUE(flow.IsDone());
        EXPECT_FALSE(ReviewService::IsShowing());
        EXPECT_EQ(ReviewService::LastAnswer(), c.answer);
        EXPECT_EQ(Engine::PlayerPrefs::GetString(ReviewService::AnswerPrefsKey), c.stored);
        auto lines = JsonLines("review");
        // Both cases write to the same log, so only the last line belongs to the present one.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["fields"]["answer"], c.stored);
    }
}

TEST_F(ReviewServiceTest, AFailedRequestShowsNothing) {
    ReviewService::SetRequestsFail(true);
    auto request = ReviewService::RequestReviewFlow();
    Run(0.05f);
    ASSERT_TRUE(request.IsDone());
    EXPECT_FALSE(request.Result());
    EXPECT_FALSE(ReviewService::IsShowing());
    // With no card on screen there is nothing to press: the call is refused and the answer stays
    // None.
    EXPECT_FALSE(ReviewService::Press(Answer::Rate));
    EXPECT_EQ(ReviewService::LastAnswer(), Answer::None);
}

TEST(AdServiceSettingsTest, ParsesTheAdsSetting) {
    using Settings = Engine::Services::AdService::Settings;
    using Fill = Engine::Services::AdService::Fill;
    // Only "flaky" takes more parts, first a rate from 0 to 1 and then a seed, so "flaky:1:42"
    // gives rate 1 and seed 42. Parts left out read as 0.5 and 1, while an empty part, as in
    // "flaky:", is an error. Rows with ok false do not use their last three fields.
    struct Case {
        const char* text;
        bool ok;
        Fill fill;
        float rate;
        unsigned seed;
    } const cases[] = {
        {"always", true, Fill::Always, 0.5f, 1},
        {"never", true, Fill::Never, 0.5f, 1},
        {"flaky", true, Fill::Flaky, 0.5f, 1},
        {"flaky:0.3", true, Fill::Flaky, 0.3f, 1},
        {"flaky:1:42", true, Fill::Flaky, 1.0f, 42},
        {"flaky:0:7", true, Fill::Flaky, 0.0f, 7},
        {"sometimes", false, {}, 0, 0},
        {"", false, {}, 0, 0},
        {"flaky:1.5", false, {}, 0, 0},
        {"flaky:-0.1", false, {}, 0, 0},
        {"flaky:nan", false, {}, 0, 0},
        {"flaky:0.3:x", false, {}, 0, 0},
        {"flaky:0.3:-1", false, {}, 0, 0},
        {"flaky:0.3:1:2", false, {}, 0, 0},
        {"always:0.3", false, {}, 0, 0},
        {"flaky:", false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = Settings::Parse(c.text, error);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // A refused text must come with a message. The loop then moves on, because there are no
        // settings to compare.
        if (!parsed) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(parsed->fill, c.fill) << c.text;
        EXPECT_FLOAT_EQ(parsed->loadFailureRate, c.rate) << c.text;
        EXPECT_EQ(parsed->seed, c.seed) << c.text;
    }
}

} // namespace
