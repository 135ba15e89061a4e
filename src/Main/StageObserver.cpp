/*
 * Records what happens in the game scene as a list of attempts. A located controller opens a new
 * attempt, which its status stream then fills; Tick works on the last attempt, noting when the
 * stage is shown, subscribing to hits and sampling face and lines. Callbacks reach their attempt
 * through an index into _attempts, because the vector can move its elements as it grows.
 */
#include "Main/StageObserver.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Controller/GameController.h"
#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Game/Const/CollisionHitData.h"
#include "App/Game/View/DrawLine2DView.h"
#include "App/Game/View/IPlayerHitDetectView.h"
#include "App/Game/View/PlayerFaceView.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Main {

namespace {
using Status = App::Core::Const::Define::kInGameStatus;

// A new line's travel is watched this long after it becomes a body.
constexpr double kLineWatch = 0.2;
// Design pixels per world unit.
constexpr float kPixelsPerUnit = 100.0f;

bool IsFinal(int s) {
    return s == static_cast<int>(Status::Clear) || s == static_cast<int>(Status::GameOver) ||
           s == static_cast<int>(Status::Retry);
}
} // namespace

StageObserver::StageObserver() {
    // Registered before the game scene exists, so this runs ahead of the game controller's handler.
    _locatedToken = App::Core::Service::GameServiceLocator::OnLocatedGameController() +=
        [this] { OnLocated(); };
}

// The locator handler and the subscriptions hold `this`, so they are released before the members
// go.
StageObserver::~StageObserver() {
    App::Core::Service::GameServiceLocator::OnLocatedGameController() -= _locatedToken;
    _subscriptions.Dispose();
}

std::string StageObserver::StatusName(int status) {
    if (status < 0) return "None";
    return std::string(Engine::EnumName(static_cast<Status>(status)));
}

// Old subscriptions are cleared first, so the previous controller's streams can't add to an
// attempt that is over. Without a controller no attempt is opened and the previous one stays
// current.
void StageObserver::OnLocated() {
    _subscriptions.Clear();
    _face.Reset();
    _controller = App::Core::Service::GameServiceLocator::GetGameController();
    if (!_controller) return;
    Attempt attempt;
    attempt.stage = App::Core::Manager::PlayingDataManager::I().StageNo();
    attempt.retry = App::Core::Manager::PlayingDataManager::I().IsRetry();
    _attempts.push_back(std::move(attempt));
    const std::size_t index = _attempts.size() - 1;
    _controller->ObservableStatus()
        .Subscribe([this, index](const Status& s) {
            Attempt& a = _attempts[index];
            const int status = static_cast<int>(s);
            a.statuses.push_back(StatusName(status));
            // The first final status is kept with its time. Clear followed by Retry leaves both in
            // statuses, but finalStatus stays Clear.
            if (IsFinal(status) && a.finalStatus < 0) {
                a.finalStatus = status;
                a.finishedAt = Engine::Time::UnscaledTimeAsDouble();
            }
        })
        .AddTo(_subscriptions);
}

void StageObserver::WatchHits(Attempt& attempt) {
    // The player exists once the stage is prepared.
    auto detectors = Engine::ObjectQuery::FindObjectsOfType<App::Game::View::IPlayerHitDetectView>();
    // hitsWatched stays false here, so Tick tries again next frame; once true, it keeps the
    // detectors from being subscribed twice.
    if (detectors.empty()) return;
    attempt.hitsWatched = true;
    // The attempt must be an element of _attempts for this subtraction to be valid; the third one
    // gives 2.
    const std::size_t index = static_cast<std::size_t>(&attempt - _attempts.data());
    for (auto* detector : detectors) {
        detector->ObservableOnHit()
            .Subscribe([this, index](const App::Game::Const::CollisionHitData& hit) {
                if (!hit.HitObject) return;
                std::string what = hit.HitObject->Name();
                if (!hit.HitObject->Tag().empty() && hit.HitObject->Tag() != "Untagged")
                    what += " (" + hit.HitObject->Tag() + ")";
                auto& touched = _attempts[index].touched;
                // Repeats in a row collapse: A, A, B, A is kept as A, B, A.
                if (touched.empty() || touched.back() != what) touched.push_back(what);
            })
            .AddTo(_subscriptions);
    }
    _face = Engine::ObjectQuery::FindObjectOfType<App::Game::View::PlayerFaceView>();
}

// Sampled per frame, so a face that comes and goes between two ticks is missed. Nothing is noted
// until WatchHits has found the face view.
void StageObserver::NoteFace(Attempt& attempt) {
    auto* face = _face.Get();
    if (!face) return;
    std::string name(Engine::EnumName(face->CurFaceType()));
    if (attempt.faces.empty() || attempt.faces.back() != name) attempt.faces.push_back(std::move(name));
}

void StageObserver::NoteLines(Attempt& attempt) {
    const double now = Engine::Time::UnscaledTimeAsDouble();
    for (auto* view : App::Game::View::DrawLine2DView::InPlay()) {
        Engine::Rigidbody2D* body = view->Rigidbody();
        // A line that has no body yet is passed over and looked at again next frame.
        if (!body) continue;
        bool known = false;
        for (const auto& t : attempt.lines)
            known = known || t.view.Get() == view;
        if (known) continue;
        LineTrack track;
        track.view = view;
        for (const auto& p : view->Points())
            track.points.push_back(p.XY());
        track.position = body->Position();
        track.rotation = body->Rotation();
        track.since = now;
        attempt.lines.push_back(std::move(track));
    }
    for (auto& t : attempt.lines) {
        auto* view = t.view.Get();
        Engine::Rigidbody2D* body = view ? view->Rigidbody() : nullptr;
        // A line first seen at 5.0 s is measured until 5.2 s, with a tiny margin for rounding.
        // After that, or once the view is gone, maxMove keeps its value.
        if (!body || now - t.since > kLineWatch + 1e-6) continue;
        const float turn = (body->Rotation() - t.rotation) * Engine::Mathf::Deg2Rad;
        const float c = std::cos(turn), s = std::sin(turn);
        const Engine::Vector2 at = body->Position();
        // Points are treated as fixed to the body: the offset from the starting position is
        // turned, then added to the current position. With start (0, 0), point (1, 0) and the body
        // now at (0, 0.5) and turned by 90 degrees, the point lands at (0, 1.5), about 1.8 units
        // or 180 px away.
        for (const auto& p : t.points) {
            const Engine::Vector2 d = p - t.position;
            const Engine::Vector2 moved = {at.x + c * d.x - s * d.y, at.y + s * d.x + c * d.y};
            t.maxMove = std::max(t.maxMove, (moved - p).Magnitude() * kPixelsPerUnit);
        }
    }
}

App::Core::Controller::GameController* StageObserver::Game() {
    return Engine::ObjectQuery::FindObjectOfType(_game);
}

void StageObserver::Tick() {
    if (_attempts.empty()) return;
    Attempt& attempt = _attempts.back();
    auto* game = Game();
    if (attempt.shownAt < 0 && game && game->IsStageShown())
        attempt.shownAt = Engine::Time::UnscaledTimeAsDouble();
    // WatchHits comes before NoteFace because it also finds the face view, which can then be
    // sampled in the same frame.
    if (!attempt.hitsWatched) WatchHits(attempt);
    NoteFace(attempt);
    NoteLines(attempt);
}

// Rounds to one decimal: 12.34 is scaled to 123.4, rounded to 123 and returned as 12.3.
std::vector<float> StageObserver::LineMoves(const Attempt& attempt) {
    std::vector<float> moves;
    for (const auto& t : attempt.lines)
        moves.push_back(std::round(t.maxMove * 10.0f) / 10.0f);
    return moves;
}

} // namespace Main
