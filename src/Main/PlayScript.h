#pragma once

#include "Engine/Math/Vector2.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Main {

// One step of a play script. Positions are screen pixels of the 750 x 1334 design, y up.
struct PlayStep {
    enum class Action {
        Draw,       // a stroke: given points, or a stage's reference stroke
        Tap,        // down and up at one point
        Press,      // a UI button found by name, pressed through the pointer
        Wait,       // seconds of real (unscaled) time
        WaitStatus, // the next in-game status of that name
        WaitScreen, // an out-game screen (or ad, card) is up
        CloseAd,    // the close button of the full-screen ad
    };

    Action action = Action::Wait;
    std::vector<Engine::Vector2> points; // Draw (given), Tap (one)
    // Draw: the reference stroke of this stage; 0 for the stage being played.
    std::optional<int> solution;
    float seconds = 0.0f;  // Wait: length; Draw: how long the finger takes (0: a point a frame)
    std::string name;      // Press: button name or path end; WaitStatus/WaitScreen: what; CloseAd: format
    int status = 0;        // WaitStatus: the status's value
    float timeout = 0.0f;  // Press, WaitStatus, WaitScreen, CloseAd: how long it may take
    bool early = false;    // CloseAd of a rewarded ad: close before it pays
    bool optional = false; // CloseAd: no ad by the timeout is not a failure

    static const char* ActionName(Action action);
    // "press 'BtnSkip'", "waitStatus Clear", for reports and messages.
    std::string Describe() const;
};

// A play script: JSON, either a list of steps or {"about": "...", "steps": [...]}. Each step is an
// object with one action key and its options (content/README.md documents them). Parsing checks
// everything that can be checked before the run, so a bad script never starts.
class PlayScript {
public:
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxSteps = 10000;
    static constexpr std::size_t kMaxPoints = 10000;
    static constexpr int kMaxDepth = 64;
    static constexpr float kMaxSeconds = 3600.0f;
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr float kDefaultWaitTimeout = 30.0f;
    static constexpr float kDefaultPressTimeout = 5.0f;

    // The screens a waitScreen step can wait for.
    static const std::vector<std::string_view>& ScreenNames();

    // Empty, with `error` naming the step (counted from 1) and the field, when the text is not a
    // valid script. `source` names the script in messages.
    static std::optional<PlayScript> Parse(std::string_view text, const std::string& source,
                                           std::string& error);
    static std::optional<PlayScript> Load(const std::string& path, std::string& error);

    const std::vector<PlayStep>& Steps() const { return _steps; }
    const std::string& Source() const { return _source; }

private:
    std::vector<PlayStep> _steps;
    std::string _source;
};

} // namespace Main
