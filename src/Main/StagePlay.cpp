#include "Main/StagePlay.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Game/Const/CollisionHitData.h"
#include "App/Game/View/DrawLine2DView.h"
#include "App/Game/View/IPlayerHitDetectView.h"
#include "App/Game/View/PlayerFaceView.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Device/Input.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Main {

namespace {
using App::Core::Const::Define;
using Status = Define::kInGameStatus;

// The stroke starts a little after the stage is shown, as a player's finger would.
constexpr double kStrokeDelay = 0.5;
// Frames of the outcome kept after the final status (the face, the particles).
constexpr double kAftermath = 1.0;
// A new line's travel is watched this long after it becomes a body.
constexpr double kLineWatch = 0.2;
// Design pixels per world unit.
constexpr float kPixelsPerUnit = 100.0f;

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
    if (!Engine::SceneManager::SceneExists(_sceneName)) return false;
    Engine::Scene host = Engine::SceneManager::CreateScene("StageHost");
    Engine::SceneManager::SetActiveScene(host);
    _locatedToken = App::Core::Service::GameServiceLocator::OnLocatedGameController() +=
        [this] { OnLocated(); };
    Engine::SceneManager::LoadSceneAsync(_sceneName, Engine::LoadSceneMode::Additive);
    return true;
}

void StagePlay::OnLocated() {
    _controller = App::Core::Service::GameServiceLocator::GetGameController();
    if (!_controller) return;
    _controller->ObservableStatus()
        .Subscribe([this](const Status& s) { OnStatus(static_cast<int>(s)); })
        .AddTo(_subscriptions);
    _controller->Prepare(_stageNo, false, [this] {
        _ready = true;
        _readyAt = Engine::Time::UnscaledTimeAsDouble();
    });
    // Whatever touches the Boy, in order.
    for (auto* detector : Engine::ObjectQuery::FindObjectsOfType<App::Game::View::IPlayerHitDetectView>()) {
        detector->ObservableOnHit()
            .Subscribe([this](const App::Game::Const::CollisionHitData& hit) {
                if (!hit.HitObject) return;
                std::string what = hit.HitObject->Name();
                if (!hit.HitObject->Tag().empty() && hit.HitObject->Tag() != "Untagged")
                    what += " (" + hit.HitObject->Tag() + ")";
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
    _statuses.emplace_back(Engine::EnumName(static_cast<Status>(status)));
    // The game controller answers the first touch by starting play.
    if (status == static_cast<int>(Status::PlayStart) && _controller) _controller->PlayStart();
    if (IsFinal(status) && _finalStatus < 0) {
        _finalStatus = status;
        _finishedAt = Engine::Time::UnscaledTimeAsDouble();
    }
}

void StagePlay::NoteLines() {
    double now = Engine::Time::UnscaledTimeAsDouble();
    for (auto* view : Engine::ObjectQuery::FindObjectsOfType<App::Game::View::DrawLine2DView>()) {
        Engine::Rigidbody2D* body = view->Rigidbody();
        if (!body) continue;
        bool known = false;
        for (const auto& t : _lines)
            known = known || t.view.Get() == view;
        if (known) continue;
        LineTrack track;
        track.view = view;
        for (const auto& p : view->Points())
            track.points.push_back(p.XY());
        track.position = body->Position();
        track.rotation = body->Rotation();
        track.since = now;
        _lines.push_back(std::move(track));
    }
    for (auto& t : _lines) {
        auto* view = t.view.Get();
        Engine::Rigidbody2D* body = view ? view->Rigidbody() : nullptr;
        if (!body || now - t.since > kLineWatch + 1e-6) continue;
        float turn = (body->Rotation() - t.rotation) * Engine::Mathf::Deg2Rad;
        float c = std::cos(turn), s = std::sin(turn);
        Engine::Vector2 at = body->Position();
        for (const auto& p : t.points) {
            Engine::Vector2 d = p - t.position;
            Engine::Vector2 moved = {at.x + c * d.x - s * d.y, at.y + s * d.x + c * d.y};
            t.maxMove = std::max(t.maxMove, (moved - p).Magnitude() * kPixelsPerUnit);
        }
    }
}

void StagePlay::Tick() {
    NoteFace();
    NoteLines();
    if (!_ready || _strokeStarted || _stroke.empty()) return;
    if (Engine::Time::UnscaledTimeAsDouble() - _readyAt < kStrokeDelay) return;
    _strokeStarted = true;
    Engine::Input::PlayScript(Engine::Input::StrokeScript(_stroke, 0.0f));
}

bool StagePlay::IsFinished() const {
    return _finalStatus >= 0 && Engine::Time::UnscaledTimeAsDouble() - _finishedAt >= kAftermath;
}

std::string StagePlay::ReportJson() const {
    nlohmann::json report;
    report["stage"] = _stageNo;
    report["statuses"] = _statuses;
    std::string result = "None";
    if (_finalStatus >= 0) result = std::string(Engine::EnumName(static_cast<Status>(_finalStatus)));
    report["result"] = result;
    report["touched"] = _touched;
    report["faces"] = _faces;
    // Per finished line: the farthest any of its points moved in its first 0.2 s (design px).
    std::vector<float> moves;
    for (const auto& t : _lines)
        moves.push_back(std::round(t.maxMove * 10.0f) / 10.0f);
    report["lineMoves"] = moves;
    report["strokePoints"] = _stroke.size();
    report["seconds"] = Engine::Time::UnscaledTime();
    report["frames"] = Engine::Time::FrameCount();
    return report.dump();
}

std::optional<std::vector<Engine::Vector2>> StagePlay::ParseStroke(const std::string& text,
                                                                   std::string& error) {
    std::vector<Engine::Vector2> points;
    if (!text.empty() && text.front() == '@') {
        std::ifstream in(text.substr(1));
        if (!in) {
            error = "cannot read the stroke file '" + text.substr(1) + "'";
            return std::nullopt;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (!j.is_object() || !j.contains("stroke") || !j["stroke"].is_array()) {
            error = text.substr(1) + ": expected {\"stroke\": [[x, y], ...]}";
            return std::nullopt;
        }
        for (auto& p : j["stroke"]) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                error = text.substr(1) + ": every stroke point must be [x, y]";
                return std::nullopt;
            }
            points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        return points;
    }
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        auto comma = pair.find(',');
        try {
            if (comma == std::string::npos) throw std::invalid_argument("no comma");
            size_t used1 = 0, used2 = 0;
            float x = std::stof(pair.substr(0, comma), &used1);
            float y = std::stof(pair.substr(comma + 1), &used2);
            if (used1 != comma || used2 != pair.size() - comma - 1) throw std::invalid_argument("junk");
            points.push_back({x, y});
        } catch (const std::exception&) {
            error = "stroke point '" + pair + "' is not x,y";
            return std::nullopt;
        }
    }
    return points;
}

} // namespace Main
