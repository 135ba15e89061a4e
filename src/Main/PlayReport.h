#pragma once

#include "Engine/Rx/CompositeDisposable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Main {

// Watches a run of the game from outside, as a tester with a notebook would: every stage attempt
// (each stage scene whose in-game controller registers), its statuses, the ads and review prompts
// shown while it lasts, the coins after it, and at the end the stored progress. Attaches on
// construction; the game needs no hook of its own.
class PlayReport {
public:
    struct Attempt {
        int stage = 0;
        int frame = 0; // the stage template it plays (StageN)
        bool retry = false;
        int retryCount = 0;
        std::vector<int> statuses;
        int result = -1; // the first of Clear, GameOver, Retry
        int coins = 0;   // when the attempt ended (the next one began, or the run ended)
        int interstitials = 0;
        int rewarded = 0; // rewarded ads shown
        int rewards = 0;  // rewarded ads that paid
        int reviews = 0;
        // Whether the skip button was up when the title came, and the banner when the result came.
        bool titleShown = false;
        bool skipAtTitle = false;
        bool bannerAtResult = false;
        // The screens that came up while it lasted, in the order they first did.
        std::vector<std::string> screens;
        bool ended = false;
    };
    struct StatusEvent {
        int status;
        std::size_t attempt;
    };

    // `fallbackStageNo`: the stage a scene played alone prepares, when the game has set none.
    explicit PlayReport(int fallbackStageNo);
    ~PlayReport();
    PlayReport(const PlayReport&) = delete;
    PlayReport& operator=(const PlayReport&) = delete;

    // Once a frame: what is only seen by looking (the review card, the title with the skip button
    // or the banner).
    void Tick();

    const std::vector<Attempt>& Attempts() const { return _attempts; }
    // Every status published, in order, across attempts.
    const std::vector<StatusEvent>& StatusEvents() const { return _events; }
    // The stage being played, 0 before the first one.
    int CurrentStage() const { return _attempts.empty() ? 0 : _attempts.back().stage; }

    // Whether the named screen (PlayScript::ScreenNames) is up now.
    static bool ScreenShown(std::string_view name);

    // The whole report as one JSON object; `run` is merged in first (result, failure, steps).
    std::string Json(const std::string& runJson);

private:
    void OnLocated();
    void EndAttempt();
    Attempt* Current() { return _attempts.empty() ? nullptr : &_attempts.back(); }

    int _fallbackStageNo;
    // The screens' components, found once and kept while they live, so that looking at every
    // frame stays cheap.
    struct Finder;
    std::unique_ptr<Finder> _finder;
    std::vector<Attempt> _attempts;
    std::vector<StatusEvent> _events;
    Engine::Rx::CompositeDisposable _subscriptions;
    std::uint64_t _locatedToken = 0;
    std::uint64_t _interstitialToken = 0;
    std::uint64_t _rewardedToken = 0;
    std::uint64_t _rewardToken = 0;
    bool _reviewWasUp = false;
};

} // namespace Main
