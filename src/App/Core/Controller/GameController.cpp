/*
 * Runs the loop of stages from the persistent game scene, with one stage scene loaded additively
 * beside it. PlayStage unloads the old stage scene, the unloaded handler loads the next, and the
 * in-game controller found in it is prepared before the cover opens. From then on its status
 * changes drive analytics, coins and the result screen, whose buttons lead through Retry or Next
 * back to PlayStage. The stage number lives in PlayingDataManager; SetStage must follow each
 * change of it, since loading uses the cached _currentStageData.
 */
#include "App/Core/Controller/GameController.h"

#include "App/Core/Const/AnalyticsDefineKey.h"
#include "App/Core/Const/Define.h"
#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Controller/OutGameController.h"
#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Core/View/LaunchSplashView.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/ReviewService.h"
#include "LoomLib/AdManager.h"
#include "LoomLib/AnalyticsManager.h"
#include "LoomLib/Const/TouchData.h"
#include "LoomLib/Extensions/BehaviourExtensions.h"
#include "LoomLib/ReviewHelper.h"
#include "LoomLib/Service/BuildStatusService.h"
#include "LoomLib/SoundManager.h"
#include "LoomLib/View/UserInput.h"

#include <cstdlib>

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::GameController);

namespace App::Core::Controller {

namespace {
using Const::Define;
using Data::UserDataHelper;
using Manager::ConfigManager;
using Manager::PlayingDataManager;
using Status = Define::kInGameStatus;
using kType = LoomLib::SceneTransitionsController::kType;
using LoomLib::Extensions::BehaviourExtensions;

// Read afresh each time, so no copy here can fall behind the playing data.
int StageNo() {
    return PlayingDataManager::I().StageNo();
}
} // namespace

// ---- creation and the first frame ----

void GameController::Awake() {
    if (auto* input = _userInput.Get()) {
        input->OnTouchBegan()
            .Subscribe([this](const LoomLib::Const::TouchData& touch) {
                // A touch on a button is not the start of play.
                if (touch.OnUI) return;
                if (auto* out = _outGameController.Get()) out->TouchStart();
            })
            .AddTo(this);
    }
    if (LoomLib::Service::BuildStatusService::IsForMovieBuild())
        _DelayDurationShowResult = DelayDurationShowResultInDevelopment;

    if (auto* out = _outGameController.Get()) {
        out->SetDaysRequiredToDisplayRoulette(
            [] { return ConfigManager::I().GetDaysRequiredToDisplayRoulette(); });
        // The claim is credited on top of the coins that Clear has already added. The flag then
        // spares the player the interstitial on the way to the next stage.
        out->DelegateOnCoinMulti += [this](int claim) {
            LoomLib::AnalyticsManager::I().SendWatchReward(Const::AnalyticsDefineKey::GetCoin);
            UserDataHelper::AddHasCoin(claim);
            _isWatchReward = true;
        };
        out->DelegateOnNext += [this] { Next(); };
        out->DelegateOnRetry += [this] { Retry(); };
        // Closing the offline screen only delays it: half a second later the network is checked
        // again, and the screen returns while it is unreachable.
        out->DelegateOnCloseOffline +=
            [this] { BehaviourExtensions::CallAfter(this, 0.5f, [this] { CheckOffline(); }); };
        out->DelegateOnSkip += [this] { Skip(); };
        out->DelegateOnShownResult += [] {};
        out->AllHide();
    }

    // The three handlers are in place before Start asks for the first stage scene, so its events
    // are not missed. The tokens are kept for OnDestroy.
    _locatedToken = Service::GameServiceLocator::OnLocatedGameController() +=
        [this] { OnLocatedGameController(); };
    _loadedToken = Engine::SceneManager::SceneLoaded() +=
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); };
    _unloadedToken = Engine::SceneManager::SceneUnloaded() +=
        [this](Engine::Scene scene) { OnSceneUnloaded(scene); };

    _transitionType = kType::Black;
    // The cover is made ready before any stage loads, and opens once DidPrepare has run.
    if (auto* cover = _sceneTransitionsController.Get()) {
        cover->SetType(_transitionType);
        cover->PrepareTransitionIn();
    }
}

void GameController::Start() {
    // Started without the boot scene, no stage has been chosen yet.
    if (StageNo() < 1) PlayingDataManager::I().SetStage(1);
    LoomLib::SoundManager::I().PlayBgm();
    // The list must be filled before SetStage, which would otherwise get an empty record.
    _stageDataList.StageList = Manager::RequestStageDataManager::I().GetDataList();
    SetStage();
    PlayStage();
}

// The handlers capture a bare this and the events are global, so they must not outlive the
// controller.
void GameController::OnDestroy() {
    Service::GameServiceLocator::OnLocatedGameController() -= _locatedToken;
    Engine::SceneManager::SceneLoaded() -= _loadedToken;
    Engine::SceneManager::SceneUnloaded() -= _unloadedToken;
}

// ---- the stage scene ----

void GameController::SetStage() {
    // The stage number may exceed the list's length; the lookup wraps, so the stages repeat while
    // the number keeps rising.
    _currentStageData = _stageDataList.GetStageData(StageNo());
}

void GameController::PlayStage() {
    // A watched reward counts for one attempt only. NextStage has already read the flag by the
    // time this clears it.
    _isWatchReward = false;
    if (auto* out = _outGameController.Get()) out->SetStageNo(StageNo());
    // Fewer than two scenes means that no stage scene is there to unload.
    if (Engine::SceneManager::SceneCount() < 2) {
        LoadCurrentStageScene();
        return;
    }
    // Never the game scene itself (when no stage scene has come yet).
    if (_currentGameScene == GetSceneObject()->GetScene()) {
        LoadCurrentStageScene();
        return;
    }
    // The unloaded handler loads the stage's scene once the old one is gone; an unload already on
    // its way does the same.
    Engine::SceneManager::UnloadSceneAsync(_currentGameScene);
}

void GameController::LoadCurrentStageScene() {
    // One stage scene at a time: a load already on its way brings the current stage.
    if (_stageSceneLoad && !_stageSceneLoad->IsDone()) return;
    // Additive, because a single load would replace the game scene and this controller with it.
    _stageSceneLoad =
        Engine::SceneManager::LoadSceneAsync(_currentStageData.GameType, Engine::LoadSceneMode::Additive);
    // The load can finish after this controller is gone, hence the reference. A successful load
    // needs nothing here, as OnSceneLoaded handles it.
    _stageSceneLoad->OnCompleted([self = Engine::Ref<GameController>(this)](Engine::AsyncOperation& op) {
        if (!self || op.Error().empty()) return;
        self->_stageSceneError = op.Error();
        self->SkipBrokenStage("cannot load its scene: " + op.Error());
    });
}

void GameController::OnSceneLoaded(Engine::Scene scene) {
    // Remembered as the scene that the next PlayStage unloads.
    _currentGameScene = scene;
    Engine::SceneManager::SetActiveScene(scene);
}

// Loads whatever stage is current when the unload ends, so a stage change made in the meantime is
// honoured.
void GameController::OnSceneUnloaded(Engine::Scene) {
    LoadCurrentStageScene();
}

void GameController::OnLocatedGameController() {
    _gameController = Service::GameServiceLocator::GetGameController();
    // Cleared before Prepare, so that the check after it tells whether DidPrepare ran for this
    // stage and not an earlier one.
    _stagePrepared = _stageShown = false;
    if (!_gameController) return;
    // Subscribed before Prepare, so status changes made while preparing are seen too.
    _gameController->ObservableStatus()
        .Subscribe([this](const Status& status) { ChangeInGameStatus(status); })
        .AddTo(this);
    if (auto* cover = _sceneTransitionsController.Get()) cover->PrepareTransitionIn();
    _gameController->Prepare(StageNo(), PlayingDataManager::I().IsRetry(), [this] { DidPrepare(); });
    // Preparing is synchronous; a stage whose content cannot be built would leave the screen covered.
    if (!_stagePrepared) SkipBrokenStage("could not be prepared");
}

// With a list of three stages, the first three failures in a row each move on to the next stage
// and the fourth gives up.
void GameController::SkipBrokenStage(const std::string& why) {
    // Give up once every stage of the list has failed in a row, rather than go round for ever.
    if (++_brokenStagesInARow > _stageDataList.GetStageCount()) {
        Engine::Debug::ForceError("GameController: no stage of the list can be played");
        return;
    }
    Engine::Debug::ForceError("GameController: stage " + std::to_string(StageNo()) + " " + why +
                              "; going on with the next stage");
    PlayingDataManager::I().NextStage();
    SetStage();
    PlayStage();
}

void GameController::DidPrepare() {
    _stagePrepared = true;
    // Any stage that prepares ends the run of failures, so scattered broken stages never add up to
    // giving up.
    _brokenStagesInARow = 0;
    auto next = [this] {
        if (auto* cover = _sceneTransitionsController.Get())
            cover->TransitionIn(SceneTransitionsSpeed, [this] { DidTransitionIn(); });
        else
            DidTransitionIn();
    };
    // Only the first prepared stage has a splash to deal with; later ones open the cover straight
    // away.
    if (!_isLaunch) {
        next();
        return;
    }
    _isLaunch = false;
    // Started without the boot scene there is no splash to dismiss.
    if (Engine::ObjectQuery::FindObjectOfType<View::LaunchSplashView>())
        View::LaunchSplashView::I().Dismiss(next);
    else
        next();
}

void GameController::DidTransitionIn() {
    _stageShown = true;
    Engine::Debug::Log("GameController: stage " + std::to_string(StageNo()) + " shown");
    if (auto* out = _outGameController.Get()) out->Title();
    // Next closes the cover without choosing a type, so it relies on the one set here.
    _transitionType = kType::Black;
    if (auto* cover = _sceneTransitionsController.Get()) cover->SetType(_transitionType);
    if (_gameController) _gameController->DidTransitionIn();
    ShowSkipIfNeed();
    CheckOffline();
}

// ---- the in-game status ----

void GameController::ChangeInGameStatus(Status status) {
    // Stored even for statuses that start nothing here, because DidRewardSkip needs to know
    // whether the stage is still at its title.
    _inGameStatus = status;
    switch (status) {
    case Status::PlayStart:
        PlayStart();
        break;
    case Status::Clear:
        Clear(false);
        break;
    case Status::GameOver:
        GameOver();
        break;
    case Status::Retry:
        Retry();
        break;
    default:
        break;
    }
}

void GameController::PlayStart() {
    const int n = StageNo();
    auto& analytics = LoomLib::AnalyticsManager::I();
    // LevelStart goes out once per stage, on its first play; GameStart goes out at every start.
    // AlreadyPlay must come after the check, since it marks the stage as played.
    if (UserDataHelper::IsFirstPlay(n)) {
        analytics.LevelStart(n);
        UserDataHelper::AlreadyPlay(n);
    }
    analytics.GameStart(n);
    if (auto* out = _outGameController.Get()) out->Play();
    if (_gameController) _gameController->PlayStart();
}

void GameController::Clear(bool) {
    const int n = StageNo();
    UserDataHelper::StageClear(n);
    LoomLib::AnalyticsManager::I().ClearGame(n);
    // The coins are credited before the delay, so the result data only reports them.
    UserDataHelper::AddHasCoin(Define::ClearCoin);
    StartShowResult(Const::ResultData{true, Define::ClearCoin});
}

void GameController::GameOver() {
    LoomLib::AnalyticsManager::I().FailGame(StageNo());
    StartShowResult(Const::ResultData{false, 0});
}

void GameController::StartShowResult(Const::ResultData resultData) {
    // The handle is kept so that Retry_Debug can stop a result still waiting to appear.
    _showResultRoutine = StartRoutine(ShowResultRoutine(resultData));
}

Engine::Routine GameController::ShowResultRoutine(Const::ResultData resultData) {
    co_await Engine::WaitForSeconds(_DelayDurationShowResult);
    // Cleared once the wait is over, so that Retry_Debug does not try to stop a routine past the
    // point of cancelling.
    _showResultRoutine = {};
    // The review runs in a routine of its own and does not hold up the result screen.
    if (resultData.IsClear) ShowReviewIfNeed();
    if (auto* out = _outGameController.Get()) out->Result(resultData);
}

// ---- leaving a stage ----

void GameController::Retry() {
    _transitionType = kType::Black;
    // Runs once the cover has closed, or at once without one, so the scene change is hidden. The
    // stage stays the same, so SetStage is not needed.
    auto then = [this] {
        PlayingDataManager::I().Retry();
        PlayStage();
    };
    if (auto* cover = _sceneTransitionsController.Get()) {
        cover->SetType(_transitionType);
        cover->TransitionOut(SceneTransitionsSpeed, then);
    } else {
        then();
    }
}

void GameController::Next() {
    if (auto* cover = _sceneTransitionsController.Get())
        cover->TransitionOut(SceneTransitionsSpeed, [this] { NextStage(); });
    else
        NextStage();
}

void GameController::NextStage() {
    // Taken before the playing data moves on to the next number.
    const int finished = StageNo();
    PlayingDataManager::I().NextStage();
    SetStage();
    // The pacing rule counts the stage just finished, not the one about to start.
    if (CheckNeedShowInterstitial(finished))
        PlayStageWithAd();
    else
        PlayStage();
}

bool GameController::CheckNeedShowInterstitial(int stageNo) const {
    // A player who has watched a rewarded ad during this attempt gets no interstitial after it.
    if (_isWatchReward) return false;
    return LoomLib::AdManager::I().NeedShowInterstitial(stageNo);
}

void GameController::PlayStageWithAd() {
    // The next stage loads once the interstitial is over, failed or never came.
    // The ad manager outlives the game scene; a late answer finds this controller gone.
    LoomLib::AdManager::I().delegateDidCloseInterstitial += [self = Engine::Ref<GameController>(this)](bool) {
        if (self) self->PlayStage();
    };
    // Asked for only after the handler is added, so that an answer given at once still starts the
    // stage.
    ShowInterstitial();
}

void GameController::ShowInterstitial() {
    LoomLib::AnalyticsManager::I().SendWatchInterstitial();
    LoomLib::AdManager::I().ShowInterstitial();
}

// ---- ads, review, network ----

void GameController::Skip() {
    auto& ads = LoomLib::AdManager::I();
    // With no rewarded ad ready, the press has no effect.
    if (!ads.CanShowRewarded()) return;
    ads.delegateOnReward += [self = Engine::Ref<GameController>(this)](bool isReward) {
        if (self && isReward) self->DidRewardSkip();
    };
    ads.ShowRewarded();
}

void GameController::DidRewardSkip() {
    // The reward is recorded even when no in-game controller is there to carry out the skip.
    _isWatchReward = true;
    LoomLib::AnalyticsManager::I().SendWatchReward(Const::AnalyticsDefineKey::Skip);
    if (auto* out = _outGameController.Get()) out->HideSkip();
    if (!_gameController) return;
    // The skip button is offered before the first touch, where the in-game controller would
    // ignore a skip: the paid skip starts play first, as that touch would have.
    if (_inGameStatus == Status::Title) PlayStart();
    // The in-game controller runs its clear sequence, which comes back here as Clear.
    _gameController->Skip();
}

void GameController::ShowSkipIfNeed() {
    auto* out = _outGameController.Get();
    // With a skip count of 3, retries 0 to 2 show the banner and no skip button; from retry 3 on,
    // the button replaces the banner.
    if (PlayingDataManager::I().RetryCount() < ConfigManager::I().GetShowSkipCount()) {
        LoomLib::AdManager::I().ShowBanner();
        if (out) out->HideSkip();
    } else {
        LoomLib::AdManager::I().HideBanner();
        if (out) out->ShowSkip();
    }
}

// With first stage 5 and frequency 3, stages 5, 8 and 11 qualify, while stage 7 does not, as (7 -
// 5) % 3 is 2. Frequency 0 leaves only the first stage, and a negative one works like its positive
// counterpart.
bool GameController::IsReviewStage(int stageNo, int firstReviewStage, int frequency) {
    if (stageNo < firstReviewStage) return false;
    if (stageNo == firstReviewStage) return true;
    if (frequency == 0) return false;
    // Wide enough that no tuning value overflows.
    const long long step = std::llabs(static_cast<long long>(frequency));
    return (static_cast<long long>(stageNo) - firstReviewStage) % step == 0;
}

void GameController::ShowReviewIfNeed() {
    const ConfigManager& config = ConfigManager::I();
    if (!IsReviewStage(StageNo(), config.GetFirstReviewStage(), config.GetReviewFrequency())) return;
    if (LoomLib::ReviewHelper::CanUseReviewController()) StartRoutine(ShowAndroidReviewRoutine());
}

Engine::Routine GameController::ShowAndroidReviewRoutine() {
    // A request that fails ends the routine quietly: no prompt, no retry.
    const bool ready = co_await Engine::Services::ReviewService::RequestReviewFlow();
    if (!ready) co_return;
    co_await Engine::Services::ReviewService::LaunchReviewFlow();
}

// Called each time a stage is shown and again after the offline screen is closed; it does not
// watch the network in between.
void GameController::CheckOffline() {
    if (Engine::Application::InternetReachability() != Engine::NetworkReachability::NotReachable) return;
    if (auto* out = _outGameController.Get()) out->Offline();
}

// ---- debug panel ----

void GameController::PlayNextStage_Debug() {
    // The debug moves go straight to PlayStage, without closing the cover or considering an
    // interstitial.
    PlayingDataManager::I().NextStage();
    SetStage();
    PlayStage();
}

void GameController::PlayPrevStage_Debug() {
    PlayingDataManager::I().PrevStage();
    SetStage();
    PlayStage();
}

void GameController::PlayStage_Debug(std::int32_t stageNo) {
    PlayingDataManager::I().SetStage_Debug(stageNo);
    SetStage();
    PlayStage();
}

void GameController::Retry_Debug() {
    // The abandoned attempt shows no result.
    if (_showResultRoutine) StopRoutine(std::exchange(_showResultRoutine, {}));
    PlayingDataManager::I().CancelRetry();
    PlayStage();
}

void GameController::Fields(Engine::FieldVisitor& visitor) {
    // Any of these three references may be unset; each use checks for null and goes on without the
    // part concerned.
    visitor.Field("_userInput", _userInput);
    visitor.Field("_outGameController", _outGameController);
    visitor.Field("_sceneTransitionsController", _sceneTransitionsController);
    visitor.Field("_DelayDurationShowResult", _DelayDurationShowResult);
}

} // namespace App::Core::Controller
