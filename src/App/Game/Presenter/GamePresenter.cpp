/*
 * Runs a stage as a sequence of status changes. Start wires up touches and the retry button, and
 * Prepare builds the stage and then the player. The first touch outside the UI leaves Title, and
 * touches in Playing draw lines through a fresh line presenter each. The first accepted line
 * releases stage and player and starts a timer. The item signal, the death signal, Skip or that
 * timer then leads to WillClear or WillGameOver, and the final status usually follows after a
 * short delay.
 */
#include "App/Game/Presenter/GamePresenter.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Game/Dispatcher/DrawLineDispatcher.h"
#include "App/Game/Dispatcher/PlayerDispatcher.h"
#include "App/Game/Dispatcher/StageDispatcher.h"
#include "App/Game/Presenter/ClearParticlePresenter.h"
#include "App/Game/Presenter/IDrawLinePresenter.h"
#include "App/Game/Presenter/IPlayerPresenter.h"
#include "App/Game/Presenter/IStagePresenter.h"
#include "App/Game/Service/IStageCreator.h"
#include "App/Game/View/DebugFingerView.h"
#include "App/Game/View/GameCameraView.h"
#include "App/Game/View/TutorialFingerView.h"
#include "App/Game/View/UIOutGameView.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Rx/Timer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Const/TouchData.h"
#include "LoomLib/HapticWithDraw.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "LoomLib/Service/BuildStatusService.h"
#include "LoomLib/SoundManager.h"
#include "LoomLib/View/IUserInput.h"

#include <string>

namespace App::Game::Presenter {

namespace {
using LoomLib::Service::BuildStatusService;
using Status = Core::Const::Define::kInGameStatus;

// Start sets the waiting rate; the first accepted line switches to the playing rate, and nothing
// but Start goes back.
constexpr int kWaitingFrameRate = 60;
constexpr int kPlayingFrameRate = 30;
// Time from the first accepted line to the automatic verdict; the longer value applies when
// IsForMovieBuild is true.
constexpr float kCheckClearSeconds = 5.0f;
constexpr float kCheckClearSecondsDevelopment = 10.0f;
// Gap between WillClear and Clear, and between WillGameOver and GameOver.
constexpr float kResultDelaySeconds = 0.5f;
} // namespace

// Only the stage creator is kept as a shared owner. The other arguments are reduced to Refs, so
// something else must keep those objects alive, and each use checks for null first.
GamePresenter::GamePresenter(std::shared_ptr<Service::IStageCreator> stageCreator,
                             std::shared_ptr<LoomLib::View::IUserInput> userInput,
                             std::shared_ptr<Dispatcher::StageDispatcher> stageDispatcher,
                             std::shared_ptr<Dispatcher::PlayerDispatcher> playerDispatcher,
                             std::shared_ptr<Dispatcher::DrawLineDispatcher> drawLineDispatcher,
                             std::shared_ptr<ClearParticlePresenter> clearParticlePresenter,
                             std::shared_ptr<View::GameCameraView> gameCameraView,
                             std::shared_ptr<View::TutorialFingerView> tutorialFingerView,
                             std::shared_ptr<View::UIOutGameView> uiOutGameView,
                             std::shared_ptr<View::DebugFingerView> debugFingerView)
    : _stageCreator(std::move(stageCreator)), _userInput(userInput.get()),
      _stageDispatcher(stageDispatcher.get()), _playerDispatcher(playerDispatcher.get()),
      _drawLineDispatcher(drawLineDispatcher.get()), _clearParticlePresenter(clearParticlePresenter.get()),
      _gameCameraView(gameCameraView.get()), _tutorialFingerView(tutorialFingerView.get()),
      _uiOutGameView(uiOutGameView.get()), _debugFingerView(debugFingerView.get()) {}

// Defined here because the header only forward declares HapticWithDraw, and unique_ptr needs the
// complete type to delete it.
GamePresenter::~GamePresenter() = default;

// ---- entry point and disposal ----

void GamePresenter::Start() {
    Engine::Application::SetTargetFrameRate(kWaitingFrameRate);
    if (_userInput) {
        // The handlers capture a bare this, so each subscription goes into _compositeDisposable
        // for Dispose to end.
        _userInput->OnTouchBegan()
            .Subscribe([this](const LoomLib::Const::TouchData& touch) { TouchStart(touch); })
            .AddTo(_compositeDisposable);
        _userInput->OnTouchMoved()
            .Subscribe([this](const LoomLib::Const::TouchData& touch) { TouchMove(touch); })
            .AddTo(_compositeDisposable);
        _userInput->OnTouchEnd()
            .Subscribe([this](const LoomLib::Const::TouchData& touch) { TouchEnd(touch); })
            .AddTo(_compositeDisposable);
    }
    if (_uiOutGameView)
        _uiOutGameView->ObservableOnRetry().Subscribe([this] { Retry(); }).AddTo(_compositeDisposable);
    // Must exist before a touch can start a line, since the touch handlers use it unchecked. The
    // locator call below uses shared_from_this, so a shared_ptr must already own this object when
    // Start runs.
    _drawHaptic = std::make_unique<LoomLib::HapticWithDraw>(_DrawHapticIntervalDistance);

    // The game controller answers inside this call: it subscribes to the status and prepares.
    Core::Service::GameServiceLocator::LocateGameController(shared_from_this());

    // This path enters Playing without a touch and so skips the Title branch of TouchStart; that
    // is why the callback shows the retry button itself. If preparation fails, the callback does
    // not run and the status is not moved to Playing here.
    if (BuildStatusService::IsSingleScene()) {
        Prepare(BuildStatusService::SingleSceneStageNo(), false, [this] {
            PlayStart();
            if (_uiOutGameView) _uiOutGameView->ShowRetry();
        });
    }
}

void GamePresenter::Dispose() {
    // The member is emptied before the stage is disposed, so a repeated or nested call finds
    // nothing left to remove.
    if (auto stage = std::exchange(_stagePresenter, nullptr)) stage->GetDisposable().Dispose();
    _compositeDisposable.Dispose();
}

// ---- IInGameController ----

void GamePresenter::Prepare(int stageNo, bool fromRetry, std::function<void()> callback) {
    _stageData = _stageCreator ? _stageCreator->GetStageData(stageNo) : Core::Const::StageData{};
    if (_stageDispatcher) {
        // A frame number of 0 or less picks the stage placed by hand in the scene; 3, for example,
        // loads "Stage/Stage3".
        _stagePresenter = _stageData.StageFrameNo <= 0 ? _stageDispatcher->DispatchDebug()
                                                       : _stageDispatcher->Dispatch(_stageData.StageFrameNo);
    }
    // The order of the two tests matters: PreparePlayer uses _stagePresenter without checking it.
    if (!_stagePresenter || !PreparePlayer()) {
        Engine::Debug::LogError("GamePresenter: stage " + std::to_string(stageNo) + " could not be prepared");
        return;
    }
    // Stored before the callback, so whatever the callback starts already sees this stage's
    // location.
    Core::Manager::PlayingDataManager::I().SetLocation(GetLocationType());
    if (callback) callback();
}

void GamePresenter::PlayStart() {
    _status.SetValue(Status::Playing);
    if (!_uiOutGameView) return;
    if (BuildStatusService::IsForMovieBuild())
        _uiOutGameView->Hide();
    else
        _uiOutGameView->Show();
}

void GamePresenter::Skip() {
    // Skipping counts as a clear and takes the same route as one. It is ignored in
    // CantTouchPlaying, although WillClear itself would accept that status.
    if (_status.Value() == Status::Playing) WillClear();
}

// ---- preparation ----

bool GamePresenter::PreparePlayer() {
    Engine::Transform* stage = _stagePresenter->GetTransform();
    Engine::Transform* marker = _stagePresenter->GetPlayerPositionTransform();
    if (!marker) Engine::Debug::LogError("GamePresenter: the stage has no player position; using its origin");
    // Falls back from the marker to the stage's origin, and to the zero vector if the stage has no
    // transform either.
    const Engine::Vector3 position = marker  ? marker->Position()
                                     : stage ? stage->Position()
                                             : Engine::Vector3{};
    if (_playerDispatcher) _playerPresenter = _playerDispatcher->Dispatch(GetPlayerType(), stage, position);
    if (!_playerPresenter) return false;

    if (_stagePresenter->CheckExistItem()) _playerPresenter->LossItem();
    // Either signal may come late or more than once: both handlers act only while IsPlaying holds,
    // so the first outcome stands.
    _playerPresenter->ObservableOnDead().Subscribe([this] { WillGameOver(); }).AddTo(_compositeDisposable);
    _playerPresenter->ObservableOnGetItem().Subscribe([this] { WillClear(); }).AddTo(_compositeDisposable);
    return true;
}

Game::Const::kPlayerType GamePresenter::GetPlayerType() const {
    // A movie build takes the player type from PlayingDataManager instead of the stage data;
    // GetLocationType makes the same choice.
    if (BuildStatusService::IsForMovieBuild()) return Core::Manager::PlayingDataManager::I().PlayerType();
    return _stageData.PlayerType;
}

Game::Const::kLocationType GamePresenter::GetLocationType() const {
    if (BuildStatusService::IsForMovieBuild()) return Core::Manager::PlayingDataManager::I().Location();
    return _stageData.LocationType;
}

// ---- touches ----

void GamePresenter::TouchStart(const LoomLib::Const::TouchData& touch) {
    if (touch.OnUI) return;
    // A copy taken before the status changes, so a touch that leaves Title passes the checks below
    // and also begins a line.
    const Status status = _status.Value();
    if (status == Status::Title) {
        // The game controller answers PlayStart with PlayStart(), so this returns in Playing.
        _status.SetValue(Status::PlayStart);
        if (_uiOutGameView) _uiOutGameView->ShowRetry();
    } else if (status != Status::Playing) {
        return;
    }

    _drawLinePresenter = _drawLineDispatcher ? _drawLineDispatcher->Dispatch() : nullptr;
    // True only with a line presenter that accepted the touch. TouchMove and TouchEnd rely on this
    // when they use _drawLinePresenter without a null check.
    _isTouch = _drawLinePresenter && _drawLinePresenter->TouchStart(touch.Position);
    if (_isTouch) {
        _drawHaptic->Clear();
        if (_debugFingerView) _debugFingerView->Touch(touch.Position);
        if (_stagePresenter) _stagePresenter->TouchStart(touch.Position);
        if (_tutorialFingerView) _tutorialFingerView->Hide();
    } else if (_drawLinePresenter) {
        // Nothing touchable under the finger: the new line object goes at once.
        _drawLinePresenter->Dispose();
        _drawLinePresenter = nullptr;
    }
}

void GamePresenter::TouchMove(const LoomLib::Const::TouchData& touch) {
    if (!_isTouch) return;
    // False means the stroke is blocked by an obstacle, and then neither the player nor the
    // haptics hear of the move. Off the surface it is still true, so the haptics go on.
    if (_drawLinePresenter->TouchMove(touch.Position)) {
        // A line needs two kept points, so a finger that only rests does not trigger DrawStart.
        // The flag limits it to once for this presenter, not once per stroke.
        if (!_alreadyDrawStart && _drawLinePresenter->HasLine()) {
            if (_playerPresenter) _playerPresenter->DrawStart();
            _alreadyDrawStart = true;
        }
        _drawHaptic->AddPoint(touch.Position);
    }
    if (_debugFingerView) _debugFingerView->Touch(touch.Position);
}

void GamePresenter::TouchEnd(const LoomLib::Const::TouchData& touch) {
    if (!_isTouch) return;
    // Cleared first, so moves and ends are ignored from here until another touch starts a line.
    _isTouch = false;
    const bool accepted = _drawLinePresenter->TouchEnd(touch.Position);
    if (_debugFingerView) _debugFingerView->Hide();
    _drawHaptic->AddPoint(touch.Position);
    // A line that is too short leaves _alreadyPlayStart unset, so a later stroke can still start
    // play. Further lines are drawn, but do not restart the timer.
    if (!accepted || _alreadyPlayStart) return;

    // Only the first finished line of a stage starts play.
    _alreadyPlayStart = true;
    Engine::Application::SetTargetFrameRate(kPlayingFrameRate);
    if (_stagePresenter) _stagePresenter->PlayStart();
    if (_playerPresenter) _playerPresenter->PlayStart();
    StartCheckClear();
}

void GamePresenter::Retry() {
    if (BuildStatusService::IsSingleScene()) {
        // Single-scene play starts over by reloading the active scene; otherwise only the Retry
        // status is published, and only from Playing.
        Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().Name());
        return;
    }
    if (_status.Value() == Status::Playing) _status.SetValue(Status::Retry);
}

// ---- outcome ----

bool GamePresenter::IsPlaying() const {
    // Gate for both outcomes. CantTouchPlaying counts as well: new lines are refused then, but the
    // stage can still be won or lost.
    const Status status = _status.Value();
    return status == Status::Playing || status == Status::CantTouchPlaying;
}

void GamePresenter::StartCheckClear() {
    const float seconds =
        BuildStatusService::IsForMovieBuild() ? kCheckClearSecondsDevelopment : kCheckClearSeconds;
    // Being alive when the time is up is a clear. An earlier outcome does not cancel the timer:
    // with an item taken at 2 seconds, the call at 5 finds the status past Playing and does
    // nothing.
    Engine::Rx::Timer(seconds)
        .Subscribe([this] {
            // No player (a failed preparation) cannot clear.
            if (!_playerPresenter || _playerPresenter->CheckDead())
                WillGameOver();
            else
                WillClear();
        })
        .AddTo(_compositeDisposable);
}

void GamePresenter::WillClear() {
    if (!IsPlaying()) return;
    // A movie build with WithClear off goes straight to Retry, without particles, sound or delay.
    if (BuildStatusService::IsForMovieBuild() && !Core::Manager::PlayingDataManager::I().WithClear()) {
        _status.SetValue(Status::Retry);
        return;
    }
    _status.SetValue(Status::WillClear);
    if (_uiOutGameView) _uiOutGameView->Hide();
    if (_clearParticlePresenter) {
        // Without a body to celebrate at, the particles play where their object already stands.
        Engine::Transform* boy = _playerPresenter ? _playerPresenter->GetBodyTransform() : nullptr;
        if (boy)
            _clearParticlePresenter->PlayAt(boy->Position());
        else
            _clearParticlePresenter->Play();
    }
    if (_playerPresenter) _playerPresenter->Clear();
    LoomLib::SoundManager::I().PlaySe(static_cast<int>(Core::Const::Define::kSe::Clear));
    LoomLib::Helper::VibeHelper::Success();
    Engine::Rx::Timer(kResultDelaySeconds).Subscribe([this] { Clear(); }).AddTo(_compositeDisposable);
}

void GamePresenter::Clear() {
    // Checked again because the status may have changed during the delay.
    if (_status.Value() == Status::WillClear) _status.SetValue(Status::Clear);
}

void GamePresenter::WillGameOver() {
    if (IsPlaying()) DoWillGameOver();
}

void GamePresenter::DoWillGameOver() {
    if (_uiOutGameView) _uiOutGameView->Hide();
    LoomLib::Helper::VibeHelper::Error();
    _status.SetValue(Status::WillGameOver);
    // The dead signal this raises comes back to WillGameOver and finds the status already changed.
    if (_playerPresenter) _playerPresenter->ForceDead();
    // A movie build starts no timer here, so GameOver is not published and the status is left at
    // WillGameOver.
    if (BuildStatusService::IsForMovieBuild()) return;
    Engine::Rx::Timer(kResultDelaySeconds).Subscribe([this] { GameOver(); }).AddTo(_compositeDisposable);
}

void GamePresenter::GameOver() {
    // The same check as in Clear: the delayed step counts only if the status still is the one that
    // scheduled it.
    if (_status.Value() == Status::WillGameOver) _status.SetValue(Status::GameOver);
}

} // namespace App::Game::Presenter
