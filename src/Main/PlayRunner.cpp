/*
 * Plays a script of steps against the running game with scripted pointer events, and reports how
 * far it got. Tick lets the report look at the frame, then runs steps until one has to wait for a
 * later tick. A step keeps its place in `_phase`, moving from Running through PointerDown to
 * PointerUp when it presses something, and `_press` carries the target between those ticks.
 * Waiting steps read what the PlayReport has collected or what is on the screen now. The first
 * failure or timeout ends the whole run, and ReportJson adds the outcome to the attempts.
 */
#include "Main/PlayRunner.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/Screen.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/AdService.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Main/Stroke.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Main {

namespace {
using Engine::ScriptedPointerEvent;
using Engine::Services::AdService;
using Status = App::Core::Const::Define::kInGameStatus;

// The finger's pace through a stroke when the step does not give one.
constexpr float kPointStep = 1.0f / 60.0f;

std::string PathOf(const Engine::SceneObject* object) {
    std::string path = object->Name();
    for (const Engine::SceneObject* p = object->Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

// `name` is the whole path or its last parts, cut at a '/'.
bool PathEndsWith(const std::string& path, const std::string& name) {
    if (path == name) return true;
    // The '/' before the match keeps whole names apart: `Close` fits `Ad/Close` but not
    // `Ad/BtnClose`. The size test comes first so that the index cannot fall below zero.
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", std::round(s * 100.0) / 100.0);
    return text;
}

std::string Point(Engine::Vector2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%g, %g)", std::round(p.x * 10.0f) / 10.0f,
                  std::round(p.y * 10.0f) / 10.0f);
    return text;
}

// Scripts are written for the 750 x 1334 design. The screen may be another size (the boot lowers
// the resolution, a window may be of any shape), and the game fits the design into it whole and
// centred, so a point is scaled alike on both axes about the middle.
Engine::Vector2 ToScreen(Engine::Vector2 design) {
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // The smaller ratio makes the design fit. In a 1000 x 1334 window the scale is min(1.33, 1) =
    // 1, so the design point (0, 0) lands at (125, 0), beside an empty side strip.
    const float scale = std::min(width / 750.0f, height / 1334.0f);
    return {width * 0.5f + (design.x - 375.0f) * scale, height * 0.5f + (design.y - 667.0f) * scale};
}

void Pointer(ScriptedPointerEvent::Kind kind, Engine::Vector2 at) {
    Engine::Input::PlayScript({{0.0f, kind, at}});
}
} // namespace

PlayRunner::PlayRunner(PlayScript script, int fallbackStageNo)
    : _script(std::move(script)), _report(fallbackStageNo) {}

PlayRunner::~PlayRunner() {
    _clickSubscription.Dispose();
}

// Counts unscaled time from the start of the current step, so timeouts run on even when the game
// slows or pauses its own clock.
double PlayRunner::Elapsed() const {
    return Engine::Time::UnscaledTimeAsDouble() - _stepStart;
}

void PlayRunner::Tick() {
    if (_finished) return;
    _report.Tick();
    // Several steps can finish in one tick: a status that has already come lets the next press
    // start at once.
    while (!_finished) {
        if (_phase == Phase::Start) {
            _stepStart = Engine::Time::UnscaledTimeAsDouble();
            _phase = Phase::Running;
        }
        if (!RunStep()) return;
        _phase = Phase::Start;
        if (++_index == _script.Steps().size()) _finished = true;
    }
}

// Only the first failure is kept. `_failedStep` counts from 0 while the message counts from 1, so
// index 2 reads as step 3.
void PlayRunner::Fail(const std::string& message) {
    if (_finished) return;
    _failedStep = _index;
    _failure = "step " + std::to_string(_index + 1) + " (" + Step().Describe() + "): " + message;
    _finished = true;
    std::fprintf(stderr, "inkguard: play script %s: %s\n", _script.Source().c_str(), _failure.c_str());
}

void PlayRunner::Stop(const std::string& why) {
    if (_finished) return;
    Fail(why);
}

bool PlayRunner::TimedOut(const std::string& waitingFor) {
    // The margin of 1e-6 keeps rounding in the clock from failing a step on the very frame its
    // time is up. Callers pass text that starts with its own space or colon, as it follows the
    // seconds directly.
    if (Elapsed() <= Step().timeout + 1e-6) return false;
    Fail("timed out after " + Seconds(Step().timeout) + waitingFor);
    return true;
}

// Returns true once the step is done, and false while it waits or when it has failed. It is called
// again on later ticks, so steps that press or draw pick up from `_phase`.
bool PlayRunner::RunStep() {
    const PlayStep& step = Step();
    switch (step.action) {
    case PlayStep::Action::Wait:
        return Elapsed() >= step.seconds - 1e-6;
    case PlayStep::Action::Draw:
        if (_phase == Phase::Running) return StartDraw();
        return !Engine::Input::IsScriptPlaying();
    case PlayStep::Action::Tap:
        if (_phase == Phase::Running) {
            _press.point = ToScreen(step.points[0]);
            Pointer(ScriptedPointerEvent::Kind::Down, _press.point);
            _phase = Phase::PointerDown;
            return false;
        }
        if (_phase == Phase::PointerDown) {
            Pointer(ScriptedPointerEvent::Kind::Up, _press.point);
            _phase = Phase::PointerUp;
            return false;
        }
        return !Engine::Input::IsScriptPlaying();
    case PlayStep::Action::Press:
        return RunPress(step.name);
    case PlayStep::Action::CloseAd:
        return RunCloseAd();
    case PlayStep::Action::WaitStatus: {
        const auto& events = _report.StatusEvents();
        // The search starts after the last status matched, so a status that came before this step
        // began still counts. One that is passed over is used up: after Retry, Clear, waiting for
        // Clear also skips the Retry.
        for (std::size_t i = _statusCursor; i < events.size(); ++i) {
            if (events[i].status != step.status) continue;
            _statusCursor = i + 1;
            return true;
        }
        std::string seen;
        for (std::size_t i = _statusCursor; i < events.size(); ++i)
            seen += (seen.empty() ? "" : ", ") +
                    std::string(Engine::EnumName(static_cast<Status>(events[i].status)));
        TimedOut(" waiting for status " + step.name + " (stage " + std::to_string(_report.CurrentStage()) +
                 "; statuses since the last one waited for: " + (seen.empty() ? "none" : seen) + ")");
        return false;
    }
    case PlayStep::Action::WaitScreen:
        // Unlike a status, a screen must be up at the moment it is looked for; one that came and
        // went during an earlier step is missed.
        if (PlayReport::ScreenShown(step.name)) return true;
        TimedOut(" waiting for the " + step.name + " screen (stage " +
                 std::to_string(_report.CurrentStage()) + ")");
        return false;
    }
    return false;
}

bool PlayRunner::StartDraw() {
    const PlayStep& step = Step();
    Stroke::Lines lines{StrokeLine{step.points, 0.0f}};
    if (step.solution) {
        int stage = *step.solution ? *step.solution : _report.CurrentStage();
        if (stage <= 0) {
            Fail("no stage is being played, so there is no reference stroke to draw");
            return false;
        }
        // Reference strokes belong to stage templates; the list (wrapping at its end) says which
        // template a stage number plays, and a downloaded list may order them otherwise.
        const auto list = App::Core::Manager::RequestStageDataManager::I().GetDataList();
        if (list.empty()) {
            Fail("the stage list is empty, so stage " + std::to_string(stage) + " has no reference stroke");
            return false;
        }
        // Uses the same wrap as PlayReport::OnLocated, so the stroke drawn belongs to the template
        // reported: with 10 entries, stage 11 gives index 0.
        const int frame = list[(static_cast<std::size_t>(stage) - 1) % list.size()].StageFrameNo;
        std::string error;
        auto stroke = Stroke::Parse("@" + Engine::Application::ContentPath() + "/Solutions/Stage" +
                                        std::to_string(frame) + ".json",
                                    error);
        if (!stroke || Stroke::PointCount(*stroke) == 0) {
            Fail("no reference stroke for stage " + std::to_string(stage) + " (template Stage" +
                 std::to_string(frame) + ")" + (error.empty() ? "" : ": " + error));
            return false;
        }
        lines = std::move(*stroke);
    }
    const auto count = static_cast<float>(Stroke::PointCount(lines));
    // The step's time is shared out over the points: 2 s for 40 points is 0.05 s each. Testing the
    // count avoids a division by zero.
    float pace = step.seconds > 0.0f && count > 0.0f ? step.seconds / count : kPointStep;
    Engine::Input::PlayScript(Stroke::Script(lines, pace, ToScreen));
    _phase = Phase::PointerUp;
    return false;
}

bool PlayRunner::RunCloseAd() {
    const PlayStep& step = Step();
    if (_phase == Phase::Running) {
        const bool interstitial = AdService::IsVisible(AdService::Format::Interstitial);
        const bool rewarded = AdService::IsVisible(AdService::Format::Rewarded);
        const bool wanted =
            (interstitial && step.name != "rewarded") || (rewarded && step.name != "interstitial");
        // An interstitial can be closed once its close button comes; a rewarded ad is closed once
        // it has paid, unless the step means to give it up early.
        const bool ready = wanted && (AdService::FullscreenSecondsLeft() <= 0.0f || (rewarded && step.early));
        // The optional way out shares the timeout's limit, so it has to be tested before TimedOut,
        // which would fail the step at that same moment. It therefore costs the full timeout when
        // no ad comes.
        if (!ready) {
            // A stage that moved on without an ad is what an optional close hopes for too.
            if (step.optional && !interstitial && !rewarded && Elapsed() > step.timeout + 1e-6) return true;
            TimedOut(wanted ? " waiting for the ad's close button"
                            : " waiting for a full-screen " +
                                  std::string(step.name == "any" ? "" : step.name + " ") + "ad to show");
            return false;
        }
        return RunPress(interstitial ? "TestInterstitial/Close" : "TestRewarded/Close");
    }
    // Once the finger is down RunPress works from `_press` and ignores the name, so the ad need
    // not still be visible.
    return RunPress("");
}

bool PlayRunner::RunPress(const std::string& name) {
    switch (_phase) {
    case Phase::Running: {
        // A button that cannot be pressed yet is no failure; the search is repeated every tick,
        // and the latest reason goes into the timeout message.
        std::string why = FindPressable(name, _press);
        if (!why.empty()) {
            TimedOut(": " + why);
            return false;
        }
        // The flag is cleared and the subscription renewed before the finger goes down, so a click
        // from an earlier press cannot pass for this one.
        _clicked = false;
        _clickSubscription.Dispose();
        _clickSubscription =
            _press.button->OnClick().Subscribe([this](const Engine::Rx::Unit&) { _clicked = true; });
        Pointer(ScriptedPointerEvent::Kind::Down, _press.point);
        _phase = Phase::PointerDown;
        return false;
    }
    case Phase::PointerDown:
        Pointer(ScriptedPointerEvent::Kind::Up, _press.point);
        _phase = Phase::PointerUp;
        return false;
    default:
        if (Engine::Input::IsScriptPlaying()) return false;
        _clickSubscription.Dispose();
        if (!_clicked) {
            Fail("pressed the button at " + Point(_press.point) +
                 " but it did not click (it went away, moved or was covered while pressed)");
            return false;
        }
        return true;
    }
}

// An empty result means success with `target` filled in; otherwise it holds the reason, and
// `target` must not be used. Several matches are reported first, then the first obstacle noted,
// then a hidden button, then no such name.
std::string PlayRunner::FindPressable(const std::string& name, PressTarget& target) {
    using Engine::UI::Button;
    using Engine::UI::EventSystem;
    if (!EventSystem::Current()) return "there is no UI to press";
    std::vector<std::string> pressable;
    std::string reason;
    for (Button* button : Engine::ObjectQuery::FindObjectsOfType<Button>()) {
        const std::string path = PathOf(button->GetSceneObject());
        if (!PathEndsWith(path, name) || !button->IsActiveAndEnabled()) continue;
        auto note = [&](const std::string& why) {
            if (reason.empty()) reason = "'" + path + "' " + why;
        };
        if (!button->IsInteractable()) {
            note("is not interactable");
            continue;
        }
        auto* rect = button->GetSceneObject()->GetComponent<Engine::UI::RectTransform>();
        Engine::UI::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        if (!canvas) {
            note("is not on a canvas");
            continue;
        }
        canvas->UpdateLayout();
        // Its hit area: the first graphic that takes touches for it, pressed at its middle.
        bool found = false;
        Engine::Vector2 point;
        for (const auto& visit : Engine::UI::CanvasRenderer::Collect(*canvas)) {
            // A child graphic, such as a label, can be the one taking the touch, so ButtonOf is
            // asked rather than the button's own object.
            if (!visit.blocksRaycasts || !visit.graphic->RaycastTarget() ||
                EventSystem::ButtonOf(visit.graphic) != button || !visit.graphic->GetRectTransform())
                continue;
            point = visit.hitScreen.Apply(visit.graphic->GetRectTransform()->GetRect().Center());
            found = true;
            break;
        }
        if (!found) {
            note("has nothing that takes a touch");
            continue;
        }
        // Asks what a touch at that point would really hit, so a button under another graphic is
        // refused and the cover named. No hit at all is reported as off the screen.
        Engine::UI::Graphic* hit = EventSystem::Raycast(point);
        if (EventSystem::ButtonOf(hit) != button) {
            note(hit ? "is covered by '" + PathOf(hit->GetSceneObject()) + "' at " + Point(point)
                     : "is off the screen at " + Point(point));
            continue;
        }
        if (pressable.empty()) {
            target.button = button;
            target.point = point;
        }
        pressable.push_back(path);
    }
    if (pressable.size() == 1) return {};
    if (pressable.size() > 1) {
        std::string list;
        for (const auto& p : pressable)
            list += (list.empty() ? "" : ", ") + p;
        return "several buttons can be pressed by that name (" + list + "); give more of the path";
    }
    if (!reason.empty()) return reason;
    for (Button* button : Engine::ObjectQuery::FindObjectsOfType<Button>(true))
        if (PathEndsWith(PathOf(button->GetSceneObject()), name))
            return "'" + PathOf(button->GetSceneObject()) + "' is hidden";
    return "no button is named so";
}

std::string PlayRunner::ReportJson() {
    nlohmann::json run;
    run["script"] = _script.Source();
    run["result"] = Failed() ? "Failed" : _finished ? "Done" : "Stopped";
    run["steps"] = _script.Steps().size();
    // The failed step's index equals the number of steps done before it: failing at the third
    // gives `stepsDone` 2 and a failure `step` of 3.
    run["stepsDone"] = Failed() ? _failedStep : _index;
    if (Failed()) {
        run["failure"] = {{"step", _failedStep + 1},
                          {"action", PlayStep::ActionName(_script.Steps()[_failedStep].action)},
                          {"message", _failure}};
    }
    return _report.Json(run.dump());
}

} // namespace Main
