/*
 * Plays one numbered stage inside the real game scene and turns its first attempt into a JSON
 * report. Start checks that scene and stage fit together, then puts the error capture and the
 * observer in place before it asks for the scene, since both must see the stage being prepared.
 * Tick then passes a row of gates: scene error, attempt present, stage prepared, stage shown,
 * stroke played. A text in _error marks failure: it stops Tick, ends the run and overrides the
 * reported result.
 */
#include "Main/SingleStage.h"

#include "App/Core/Controller/GameController.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <utility>

namespace Main {

// Collects the error lines written while it lives, even from a build whose game log is off; there
// the console gets the error lines only, as it would for the engine's own.
class ErrorCapture {
public:
    ErrorCapture() : _wasEnabled(Engine::Debug::IsEnabled()) {
        // The previous sink is kept and still called, so capturing takes no line away from it. The
        // lambda holds `this`, so the object must stay in place while its sink is installed.
        _previous = Engine::Debug::SetSink([this](Engine::LogType type, std::string_view line) {
            if (_previous) _previous(type, line);
            if (type != Engine::LogType::Error) return;
            _lines.emplace_back(line);
            if (!_wasEnabled)
                std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(line.size()), line.data());
        });
        // Echo goes off before logging goes on, so ordinary lines don't reach stderr from a build
        // that had its log off. The destructor likewise stops the log before echo returns.
        if (!_wasEnabled) {
            Engine::Debug::SetEchoToStderr(false);
            Engine::Debug::SetEnabled(true);
        }
    }
    ~ErrorCapture() {
        Engine::Debug::SetSink(std::move(_previous));
        if (!_wasEnabled) {
            Engine::Debug::SetEnabled(false);
            Engine::Debug::SetEchoToStderr(true);
        }
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::string Joined() const {
        std::string text;
        for (const auto& line : _lines)
            text += (text.empty() ? "" : "; ") + line;
        return text;
    }

private:
    bool _wasEnabled;
    Engine::Debug::Sink _previous;
    std::vector<std::string> _lines;
};

namespace {
// Frames of the outcome kept after the final status (the face, the particles).
constexpr double kAftermath = 1.0;
// A stage scene that loads but never hands over a stage within this time has none to play.
constexpr double kLocateTimeout = 2.0;
// The managers the boot scene would have left running.
constexpr const char* kManagers[] = {"Managers/SoundManager", "Managers/RequestDataManager",
                                     "Managers/AdManager", "Managers/AnalyticsManager"};
} // namespace

SingleStage::SingleStage(std::string sceneName, int stageNo, Stroke::Lines strokes)
    : _sceneName(std::move(sceneName)), _stageNo(stageNo), _strokes(std::move(strokes)) {}

// Defined here, where ErrorCapture is complete: the header just forward-declares it, and
// unique_ptr needs the full type to delete it.
SingleStage::~SingleStage() = default;

std::string SingleStage::StageNotInList(int stageNo) {
    // The list wraps around for the game's own sequence; a stage asked for by number must be in it.
    const auto count = App::Core::Manager::RequestStageDataManager::I().GetDataList().size();
    // With 30 stages, 1 and 30 pass while 0 and 31 get the message. The test against 1 is what
    // stops 0, which would pass the second comparison.
    if (stageNo >= 1 && static_cast<std::size_t>(stageNo) <= count) return {};
    return "stage " + std::to_string(stageNo) + " is not in the stage list (stages 1 to " +
           std::to_string(count) + ")";
}

bool SingleStage::IsStageScene(const std::string& sceneName) {
    for (const auto& stage : App::Core::Manager::RequestStageDataManager::I().GetDataList())
        if (stage.GameType == sceneName) return true;
    return false;
}

// The first failure wins and later ones are dropped. The message must not be empty, because
// Failed() looks at nothing but the text.
void SingleStage::Fail(std::string message) {
    if (!_error.empty()) return;
    _error = std::move(message);
    Engine::Debug::ForceError("inkguard: " + _error);
}

bool SingleStage::Start() {
    if (!Engine::SceneManager::SceneExists(_sceneName)) {
        Fail("scene '" + _sceneName + "' does not exist (looked for Scenes/" + _sceneName + ".json in " +
             Engine::Application::ContentPath() + ")");
        return false;
    }
    if (std::string error = StageNotInList(_stageNo); !error.empty()) {
        Fail(std::move(error));
        return false;
    }
    // Stage numbers start at 1, so stage 5 is entry 4; the check above keeps the index in range.
    const auto stage = App::Core::Manager::RequestStageDataManager::I().GetDataList()[_stageNo - 1];
    if (stage.GameType != _sceneName) {
        Fail("scene '" + _sceneName + "' has no stage to play (stage " + std::to_string(_stageNo) +
             " is played in '" + stage.GameType + "')");
        return false;
    }
    _errors = std::make_unique<ErrorCapture>();
    _observer = std::make_unique<StageObserver>();
    for (const char* path : kManagers) {
        if (auto manager = Engine::Resources::LoadTemplate(path)) Engine::Instantiate(manager);
    }
    // Set before the load, so the number is in place when the observer reads it back for its
    // attempt.
    App::Core::Manager::PlayingDataManager::I().SetStage(_stageNo);
    Engine::SceneManager::LoadSceneAsync(GameSceneName);
    _startedAt = Engine::Time::UnscaledTimeAsDouble();
    return true;
}

void SingleStage::Tick() {
    if (Failed() || !_observer) return;
    _observer->Tick();
    auto* game = _observer->Game();
    // Tested before the attempt, because a scene that fails to load may never yield one and would
    // then end as a timeout with a less exact message.
    if (game && !game->StageSceneError().empty()) {
        Fail("scene '" + _sceneName + "' failed to load: " + game->StageSceneError());
        return;
    }
    const StageObserver::Attempt* attempt = _observer->Current();
    if (!attempt) {
        if (Engine::Time::UnscaledTimeAsDouble() - _startedAt > kLocateTimeout)
            Fail("scene '" + _sceneName + "' has no stage to play (no game presenter started)");
        return;
    }
    // A non-null _errors also means that preparation is still unchecked. The first tick with an
    // attempt settles it: on success the reset puts the old sink back, on failure the captured
    // lines go into the message.
    if (_errors) {
        // Preparing is synchronous: a stage that is not prepared by now cannot be played.
        if (!game || !game->IsStagePrepared()) {
            const std::string why = _errors->Joined();
            Fail("stage " + std::to_string(_stageNo) + " could not be prepared" +
                 (why.empty() ? "" : ": " + why));
            return;
        }
        _errors.reset();
    }
    // The flag makes the script play once, even if a retry opens another attempt. Without points
    // the stage simply runs on with no scripted input.
    if (_strokeStarted || Stroke::PointCount(_strokes) == 0 || attempt->shownAt < 0) return;
    _strokeStarted = true;
    Engine::Input::PlayScript(Stroke::Script(_strokes, 1.0f / 60.0f));
}

bool SingleStage::IsFinished() const {
    if (Failed()) return true;
    if (!_observer || _observer->Attempts().empty()) return false;
    // The first attempt decides, even when a later one is under way. If it ends at 12.0 s, this
    // turns true from 13.0 s on.
    const auto& first = _observer->Attempts().front();
    return first.finalStatus >= 0 && Engine::Time::UnscaledTimeAsDouble() - first.finishedAt >= kAftermath;
}

std::string SingleStage::ReportJson() const {
    // Used when no attempt was made: its empty lists and unset status let a report be written
    // after an early failure too.
    static const StageObserver::Attempt none;
    const auto& attempt = _observer && !_observer->Attempts().empty() ? _observer->Attempts().front() : none;
    nlohmann::json report;
    report["stage"] = _stageNo;
    report["statuses"] = attempt.statuses;
    std::string result = StageObserver::StatusName(attempt.finalStatus);
    if (Failed()) {
        result = "Error";
        report["message"] = _error;
    }
    report["result"] = result;
    report["touched"] = attempt.touched;
    report["faces"] = attempt.faces;
    report["lineMoves"] = StageObserver::LineMoves(attempt);
    report["strokePoints"] = Stroke::PointCount(_strokes);
    report["strokes"] = _strokes.size();
    report["seconds"] = Engine::Time::UnscaledTime();
    report["frames"] = Engine::Time::FrameCount();
    return report.dump();
}

} // namespace Main
