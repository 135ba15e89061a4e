/*
 * Shows a review card and completes a task with the player's response. LaunchReviewFlow builds the
 * card and keeps the task's source; a button then calls Press, which removes the card, stores and
 * logs the answer and completes the task. RequestReviewFlow only reports whether a launch is
 * possible, and a launch does not require it. One shared state holds the card, the waiting source
 * and a generation number that Reset advances.
 */
#include "Engine/Services/ReviewService.h"

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/AdService.h"
#include "Engine/Services/AnalyticsLog.h"
#include "Engine/Services/ServiceUi.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Image.h"

#include <optional>

namespace Engine::Services {

namespace {

struct State {
    Ref<SceneObject> card;
    // Filled from the launch until the answer; Press takes it out to complete the task.
    std::optional<TaskCompletionSource<bool>> launched;
    bool requestsFail = false;
    // Tells callbacks posted before a Reset from those posted after it.
    std::uint64_t generation = 0;
};

State& S() {
    static State state;
    return state;
}

const char* Name(ReviewService::Answer answer) {
    switch (answer) {
    case ReviewService::Answer::Rate:
        return "rate";
    case ReviewService::Answer::Later:
        return "later";
    case ReviewService::Answer::None:
        // Never reaches the preference store, because Press refuses None first.
        return "";
    }
    return "";
}

SceneObject* BuildCard() {
    // Sizes and offsets are multiplied by the density: at 2, the 300 by 150 card becomes 600 by
    // 300.
    const float d = AdService::ScreenDensity();
    using UI::Image;
    SceneObject* card = ServiceUi::Element("ReviewPrompt", ServiceUi::Root(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                           {0, -24 * d}, {300 * d, 150 * d});
    Image* body = ServiceUi::Paint(card, Color::White(), Image::Shape::RoundedRectangle, 18 * d);
    body->SetShadowColor({0.1f, 0.2f, 0.35f, 0.35f});
    body->SetOutlineColor({1.0f, 0.82f, 0.40f, 1.0f});
    body->SetOutlineWidth(2 * d);
    ServiceUi::Label(
        ServiceUi::Element("Title", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -14 * d}, {-24 * d, 30 * d}),
        "Enjoying Inkguard?", 22 * d, ServiceUi::Ink);
    ServiceUi::Label(
        ServiceUi::Element("Stars", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -46 * d}, {-24 * d, 30 * d}),
        "★★★★★", 24 * d, ServiceUi::Accent, false);
    SceneObject* later =
        ServiceUi::Element("Later", card, {0.5f, 0}, {0.5f, 0}, {1, 0}, {-6 * d, 16 * d}, {120 * d, 40 * d});
    ServiceUi::Paint(later, {0.90f, 0.93f, 0.96f, 1.0f}, Image::Shape::Pill);
    ServiceUi::Label(ServiceUi::Stretch("Label", later), "Later", 17 * d, ServiceUi::Ink);
    // Both buttons go through Press, so a real tap and a scripted one take the same path.
    ServiceUi::OnClick(later, [] { ReviewService::Press(ReviewService::Answer::Later); });
    SceneObject* rate =
        ServiceUi::Element("Rate", card, {0.5f, 0}, {0.5f, 0}, {0, 0}, {6 * d, 16 * d}, {120 * d, 40 * d});
    Image* rateBody = ServiceUi::Paint(rate, {0.18f, 0.69f, 0.31f, 1.0f}, Image::Shape::Pill);
    rateBody->SetTopColor({0.37f, 0.83f, 0.44f, 1.0f});
    ServiceUi::Label(ServiceUi::Stretch("Label", rate), "Rate", 17 * d, Color::White());
    ServiceUi::OnClick(rate, [] { ReviewService::Press(ReviewService::Answer::Rate); });
    return card;
}

} // namespace

Task<bool> ReviewService::RequestReviewFlow() {
    TaskCompletionSource<bool> source;
    // Decided at the time of the call; a card shown before the posted callback runs does not
    // change the result.
    bool ok = !S().requestsFail && !IsShowing();
    std::uint64_t generation = S().generation;
    // Posting puts the result off until after this call has returned. If Reset ran in between, the
    // generations differ and the result is false.
    Runtime::Post([source, ok, generation] { source.SetResult(ok && S().generation == generation); });
    return source.GetTask();
}

Task<bool> ReviewService::LaunchReviewFlow() {
    TaskCompletionSource<bool> source;
    if (IsShowing()) {
        // Only the second caller gets false; the card on screen and its waiting task are left
        // alone.
        source.SetResult(false);
        return source.GetTask();
    }
    S().card = BuildCard();
    S().launched = source;
    AnalyticsLog::Record("review", "prompt_shown", {});
    return source.GetTask();
}

bool ReviewService::IsShowing() {
    return S().card.Get() != nullptr;
}

bool ReviewService::Press(Answer answer) {
    State& s = S();
    SceneObject* card = s.card.Get();
    if (!card || answer == Answer::None) return false;
    Object::Destroy(card);
    // The card is gone before the task completes, so code resumed by it finds IsShowing false and
    // can launch again.
    s.card.Reset();
    PlayerPrefs::SetString(AnswerPrefsKey, Name(answer));
    AnalyticsLog::Record("review", "answer", {{"answer", std::string(Name(answer))}});
    if (s.launched) {
        // Taken out and cleared before SetResult: if resumed code launches a new card at once, its
        // source is not wiped by this call.
        auto launched = std::move(*s.launched);
        s.launched.reset();
        // True means answered, for "later" as well as "rate"; LastAnswer tells which, as it was
        // stored above.
        launched.SetResult(true);
    }
    return true;
}

ReviewService::Answer ReviewService::LastAnswer() {
    std::string stored = PlayerPrefs::GetString(AnswerPrefsKey);
    if (stored == "rate") return Answer::Rate;
    if (stored == "later") return Answer::Later;
    // Covers both a missing entry and a text that is neither answer.
    return Answer::None;
}

void ReviewService::SetRequestsFail(bool fail) {
    S().requestsFail = fail;
}

void ReviewService::Reset() {
    State& s = S();
    if (SceneObject* card = s.card.Get()) Object::Destroy(card);
    // Carried over the state's replacement, which would set it back to 0. With generation 4 a
    // Reset gives 5, so a request posted under 4 completes with false.
    std::uint64_t generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}

} // namespace Engine::Services
