#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rx/Disposable.h"
#include "Main/PlayReport.h"
#include "Main/PlayScript.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {
class Button;
}

namespace Main {

// Runs a play script against whatever the program is playing, one step after another, on the
// engine's clock: call Tick once between frames. A step that cannot be done, or whose wait times
// out, stops the run as failed with a message naming the step. Create it before the first scene
// loads, so that the report sees every stage.
class PlayRunner {
public:
    // `fallbackStageNo`: the stage a scene played alone prepares (the report's stage number when
    // the game has set none).
    PlayRunner(PlayScript script, int fallbackStageNo);
    ~PlayRunner();

    void Tick();
    bool IsFinished() const { return _finished; }
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    // Ends a run stopped from outside (a time limit) before the script was done: a failure.
    void Stop(const std::string& why);

    // One JSON object: the run's result and failure, the steps done, and the report.
    std::string ReportJson();
    PlayReport& Report() { return _report; }

    // Where a press of this button would land, or why it cannot be pressed now. `name` is an
    // object name or the end of an object path ("TestRewarded/Close").
    struct PressTarget {
        Engine::Ref<Engine::UI::Button> button;
        Engine::Vector2 point;
    };
    static std::string FindPressable(const std::string& name, PressTarget& target);

private:
    enum class Phase { Start, Running, PointerDown, PointerUp };

    const PlayStep& Step() const { return _script.Steps()[_index]; }
    double Elapsed() const;
    // Runs the current step; true when it is done and the next may start at once.
    bool RunStep();
    bool StartDraw();
    bool RunPress(const std::string& name);
    bool RunCloseAd();
    bool TimedOut(const std::string& waitingFor);
    void Fail(const std::string& message);

    PlayScript _script;
    PlayReport _report;
    std::size_t _index = 0;
    Phase _phase = Phase::Start;
    double _stepStart = 0.0;
    // Status waits take the statuses in order: each one the next after the last one taken.
    std::size_t _statusCursor = 0;
    PressTarget _press;
    Engine::Rx::Disposable _clickSubscription;
    bool _clicked = false;
    bool _finished = false;
    std::string _failure;
    std::size_t _failedStep = 0;
};

} // namespace Main
