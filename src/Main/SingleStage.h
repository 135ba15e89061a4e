#pragma once

#include "Engine/Math/Vector2.h"
#include "Main/StageObserver.h"
#include "Main/Stroke.h"

#include <memory>
#include <string>
#include <vector>

namespace Main {

class ErrorCapture;

// One stage played for a designer or a tool: the game scene started straight at the stage, without
// the boot chain, its game controller driving the stage scene as in the whole game. A scripted
// stroke (or several, one after another) is drawn once the stage is shown; the outcome of that first attempt
// is reported as JSON.
class SingleStage {
public:
    SingleStage(std::string sceneName, int stageNo, Stroke::Lines strokes);
    ~SingleStage();

    // Starts the game scene; false (and Failed()) when the scene or the stage cannot be played.
    bool Start();
    // Called once per frame by the program's loop.
    void Tick();
    // The stage reached a final status and the short aftermath has been shown, or it failed.
    bool IsFinished() const;
    // The report's result is then "Error".
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    std::string ReportJson() const;

    // Why `stageNo` cannot be asked for (it is not in the stage list), or empty.
    static std::string StageNotInList(int stageNo);
    // Whether some stage of the list is played in the scene.
    static bool IsStageScene(const std::string& sceneName);
    // The game scene the stage is played in.
    static constexpr const char* GameSceneName = "Game";

private:
    void Fail(std::string message);

    std::string _sceneName;
    int _stageNo;
    Stroke::Lines _strokes;
    std::string _error;
    std::unique_ptr<StageObserver> _observer;
    std::unique_ptr<ErrorCapture> _errors;
    bool _strokeStarted = false;
    double _startedAt = 0.0;
};

} // namespace Main
