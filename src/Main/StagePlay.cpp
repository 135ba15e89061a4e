/*
 * Plays one stage scene by itself, taking the game controller's part, and writes the outcome as
 * JSON. Start loads the scene beside an empty host; when the stage's controller registers,
 * OnLocated subscribes to its statuses, prepares the stage and hooks up the hit detectors. From
 * then on OnStatus answers the controller as statuses arrive, while Tick checks the load, samples
 * the face and starts the stroke. The first text in _error ends the run.
 */
#include "Main/StagePlay.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Game/Const/CollisionHitData.h"
#include "App/Game/View/IPlayerHitDetectView.h"
#include "App/Game/View/PlayerFaceView.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <utility>

namespace Main {

namespace {
using App::Core::Const::Define;
using Status = Define::kInGameStatus;

// The stroke starts a little after the stage is shown, as a player's finger would.
constexpr double kStrokeDelay = 0.5;
// Frames of the outcome kept after the final status (the face, the particles).
constexpr double kAftermath = 1.0;

// A scene that loads but never hands over a stage within this time has none to play.
constexpr double kLocateTimeout = 2.0;

// Collects the error lines written while it lives, even from a build whose game log is off; there
// the console gets the error lines only, as it would for the engine's own.
class ErrorCapture {
public:
    // Puts its own sink in front of the present one and passes lines on to it. If logging was off,
    // it is switched on for the capture, with echo silenced first so that ordinary lines stay off
    // the console.
    ErrorCapture() : _wasEnabled(Engine::Debug::IsEnabled()) {
        _previous = Engine::Debug::SetSink([this](Engine::LogType type, std::string_view line) {
            if (_previous) _previous(type, line);
            if (type != Engine::LogType::Error) return;
            _lines.emplace_back(line);
            if (!_wasEnabled)
                std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(line.size()), line.data());
        });
        if (!_wasEnabled) {
            Engine::Debug::SetEchoToStderr(false);
            Engine::Debug::SetEnabled(true);
        }
    }
    ~ErrorCapture() {
        // The sink goes back before the members die, since the installed lambda uses them.
        Engine::Debug::SetSink(std::move(_previous));
        if (!_wasEnabled) {
            Engine::Debug::SetEnabled(false);
            Engine::Debug::SetEchoToStderr(true);
        }
    }
    // A copy would restore the sink a second time, while the installed lambda still pointed at the
    // first object.
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // Lines "a" and "b" give "a; b". With none the text is empty, which tells the caller to leave
    // out the colon.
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

bool IsFinal(int s) {
    return s == static_cast<int>(Status::Clear) || s == static_cast<int>(Status::GameOver) ||
           s == static_cast<int>(Status::Retry);
}
} // namespace

StagePlay::StagePlay(std::string sceneName, int stageNo, std::vector<Engine::Vector2> stroke)
    : _sceneName(std::move(sceneName)), _stageNo(stageNo), _stroke(std::move(stroke)) {}

StagePlay::~StagePlay() {
    App::Core::Service::GameServiceLocator::OnLocatedGameController() -= _locatedToken;
    _subscriptions.Dispose();
}

bool StagePlay::Start() {
    if (!Engine::SceneManager::SceneExists(_sceneName)) {
        Fail("scene '" + _sceneName + "' does not exist (looked for Scenes/" + _sceneName + ".json in " +
             Engine::Application::ContentPath() + ")");
        return false;
    }
    if (std::string error = StageNotInList(_stageNo); !error.empty()) {
        Fail(std::move(error));
        return false;
    }
    Engine::Scene host = Engine::SceneManager::CreateScene("StageHost");
    Engine::SceneManager::SetActiveScene(host);
    // Registered before the load begins, so the controller's arrival can't be missed.
    _locatedToken = App::Core::Service::GameServiceLocator::OnLocatedGameController() +=
        [this] { OnLocated(); };
    _load = Engine::SceneManager::LoadSceneAsync(_sceneName, Engine::LoadSceneMode::Additive);
    return true;
}

std::string StagePlay::StageNotInList(int stageNo) {
    // The list wraps around for the game's own sequence; a stage asked for by number must be in it.
    const auto count = App::Core::Manager::RequestStageDataManager::I().GetDataList().size();
    // Zero fails the first test and a number past the end fails the second; an empty list refuses
    // whatever is asked for.
    if (stageNo >= 1 && static_cast<std::size_t>(stageNo) <= count) return {};
    return "stage " + std::to_string(stageNo) + " is not in the stage list (stages 1 to " +
           std::to_string(count) + ")";
}

// An empty message gets a default text, because an empty _error would read as no failure. Later
// failures leave the first in place.
void StagePlay::Fail(std::string message) {
    if (!_error.empty()) return;
    _error =
        message.empty() ? "stage " + std::to_string(_stageNo) + " could not be played" : std::move(message);
    Engine::Debug::ForceError("inkguard: " + _error);
}

void StagePlay::OnLocated() {
    _controller = App::Core::Service::GameServiceLocator::GetGameController();
    if (!_controller) return;
    // Subscribed before Prepare, so statuses raised while the stage is being prepared are recorded
    // too.
    _controller->ObservableStatus()
        .Subscribe([this](const Status& s) { OnStatus(static_cast<int>(s)); })
        .AddTo(_subscriptions);
    {
        // Lives for this block alone: errors written during Prepare explain a failure, and the old
        // sink is back before the detectors are hooked up.
        ErrorCapture errors;
        // Prepare has to call back before it returns, as _ready is read right after it. The time
        // stored here is what the stroke delay counts from.
        _controller->Prepare(_stageNo, false, [this] {
            _ready = true;
            _readyAt = Engine::Time::UnscaledTimeAsDouble();
        });
        // Preparing is synchronous: a stage that did not call back cannot be played.
        if (!_ready) {
            Fail("stage " + std::to_string(_stageNo) + " could not be prepared" +
                 (errors.Joined().empty() ? "" : ": " + errors.Joined()));
            return;
        }
    }
    // Whatever touches the Boy, in order.
    for (auto* detector : Engine::ObjectQuery::FindObjectsOfType<App::Game::View::IPlayerHitDetectView>()) {
        detector->ObservableOnHit()
            .Subscribe([this](const App::Game::Const::CollisionHitData& hit) {
                if (!hit.HitObject) return;
                std::string what = hit.HitObject->Name();
                if (!hit.HitObject->Tag().empty() && hit.HitObject->Tag() != "Untagged")
                    what += " (" + hit.HitObject->Tag() + ")";
                // Repeated contact with one object makes a single entry until something else is
                // touched.
                if (_touched.empty() || _touched.back() != what) _touched.push_back(what);
            })
            .AddTo(_subscriptions);
    }
    _face = Engine::ObjectQuery::FindObjectOfType<App::Game::View::PlayerFaceView>();
    NoteFace();
}

void StagePlay::NoteFace() {
    auto* face = _face.Get();
    if (!face) return;
    std::string name(Engine::EnumName(face->CurFaceType()));
    if (_faces.empty() || _faces.back() != name) _faces.push_back(std::move(name));
}

void StagePlay::OnStatus(int status) {
    // Stored before PlayStart is called, so a status raised from inside that call is listed after
    // this one.
    _statuses.emplace_back(Engine::EnumName(static_cast<Status>(status)));
    // The game controller answers the first touch by starting play.
    if (status == static_cast<int>(Status::PlayStart) && _controller) _controller->PlayStart();
    // Later final statuses are still listed, but change neither the result nor the time the
    // aftermath counts from.
    if (IsFinal(status) && _finalStatus < 0) {
        _finalStatus = status;
        _finishedAt = Engine::Time::UnscaledTimeAsDouble();
    }
}

void StagePlay::Tick() {
    if (Failed()) return;
    if (_load && _load->IsDone() && !_load->Error().empty()) {
        Fail("scene '" + _sceneName + "' failed to load: " + _load->Error());
        return;
    }
    if (!_controller && _load && _load->IsDone() && Engine::Time::UnscaledTimeAsDouble() > kLocateTimeout) {
        Fail("scene '" + _sceneName + "' has no stage to play (no game presenter started)");
        return;
    }
    // Done ahead of the stroke tests, whose early returns would otherwise end the sampling once
    // the stroke has begun.
    NoteFace();
    if (!_ready || _strokeStarted || _stroke.empty()) return;
    // A stage ready at 1.0 s gets its stroke from 1.5 s on.
    if (Engine::Time::UnscaledTimeAsDouble() - _readyAt < kStrokeDelay) return;
    _strokeStarted = true;
    Engine::Input::PlayScript(Engine::Input::StrokeScript(_stroke, 0.0f));
}

bool StagePlay::IsFinished() const {
    if (Failed()) return true;
    // The status is tested first because _finishedAt is -1 until one is final, and at 0.0 s the
    // difference would already be 1. A stage that ends at 8.0 s is finished from 9.0 s on.
    return _finalStatus >= 0 && Engine::Time::UnscaledTimeAsDouble() - _finishedAt >= kAftermath;
}

std::string StagePlay::ReportJson() const {
    nlohmann::json report;
    report["stage"] = _stageNo;
    report["statuses"] = _statuses;
    // The result is settled in steps: "None", then a final status if one was reached, then
    // "Error", which wins over both.
    std::string result = "None";
    if (_finalStatus >= 0) result = std::string(Engine::EnumName(static_cast<Status>(_finalStatus)));
    if (Failed()) {
        result = "Error";
        report["message"] = _error;
    }
    report["result"] = result;
    report["touched"] = _touched;
    report["faces"] = _faces;
    report["strokePoints"] = _stroke.size();
    report["seconds"] = Engine::Time::UnscaledTime();
    report["frames"] = Engine::Time::FrameCount();
    return report.dump();
}

} // namespace Main
