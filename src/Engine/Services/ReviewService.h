#pragma once

#include "Engine/Runtime/Task.h"

#include <string>

namespace Engine::Services {

// The platform's in-app review flow on the desktop: a small card "Enjoying Inkguard?" with
// "Rate" and "Later" near the top of the screen. It covers no play area and pauses nothing, so
// the game goes on under it. The answer is kept in the preference store and recorded in the
// analytics log (service "review"). Main thread only.
class ReviewService {
public:
    enum class Answer { None, Rate, Later };

    // Completes on a later frame: true when a review can be launched (false while one is up, or
    // when a test made requests fail).
    static Task<bool> RequestReviewFlow();
    // Shows the card; completes once the player has answered (true) or at once, false, when the
    // card is already up.
    static Task<bool> LaunchReviewFlow();

    static bool IsShowing();
    // The player's tap, for tests and scripted runs; false when the card is not up.
    static bool Press(Answer answer);
    // The last answer given on this device, from the preference store.
    static Answer LastAnswer();
    static constexpr const char* AnswerPrefsKey = "review_answer";

    static void SetRequestsFail(bool fail);
    // Removes the card and forgets pending flows. Tests only.
    static void Reset();
};

} // namespace Engine::Services
