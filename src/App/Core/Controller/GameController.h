#pragma once

#include "App/Core/Const/Define.h"
#include "App/Core/Const/ResultData.h"
#include "App/Core/Const/StageData.h"
#include "App/Core/Const/StageDataList.h"
#include "App/Core/Controller/IGameControllerDebug.h"
#include "Engine/Core/Ref.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"
// The transition controller's inline accessors need the complete image type.
#include "Engine/UI/Image.h"
#include "LoomLib/SceneTransitionsController.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class AsyncOperation;
}

namespace LoomLib::View {
class UserInput;
}

namespace App::Core::Controller {

class IInGameController;
class OutGameController;

// The spine of the game scene: loads each stage's scene additively, prepares the stage's in-game
// controller once it registers, reveals the screen, and then follows the in-game status: progress,
// coins and analytics, the result screens after a delay, the interstitial between stages, the
// rewarded skip, the banner, the review prompt, and on to the next stage or a retry.
class GameController : public Engine::Behaviour, public IGameControllerDebug {
public:
    // Every transition in and out, in seconds.
    static constexpr float SceneTransitionsSpeed = 0.5f;
    // Development builds wait this long before the result screen.
    static constexpr float DelayDurationShowResultInDevelopment = 3.0f;

    void SetStage();
    void PlayStage();
    void Next();
    void NextStage();
    void Retry();
    void Clear(bool fromSkip);
    void GameOver();
    void Skip();
    void PlayStageWithAd();
    void ShowInterstitial();
    void ShowSkipIfNeed();
    bool CheckNeedShowInterstitial(int stageNo) const;
    void ShowReviewIfNeed();
    Engine::Routine ShowAndroidReviewRoutine();
    void CheckOffline();

    void PlayNextStage_Debug() override;
    void PlayPrevStage_Debug() override;
    void PlayStage_Debug(std::int32_t stageNo) override;
    void Retry_Debug() override;

    // Whether clearing `stageNo` asks for a review: at the first review stage and every
    // `frequency` stages after it (a frequency of 0 only at the first; a negative one counts by
    // its magnitude).
    static bool IsReviewStage(int stageNo, int firstReviewStage, int frequency);

    // For observers of the flow (tests, scripted play).
    const Const::StageData& CurrentStageData() const { return _currentStageData; }
    bool IsWatchReward() const { return _isWatchReward; }
    bool IsShowingResultSoon() const { return static_cast<bool>(_showResultRoutine); }
    // The located stage has been prepared / revealed and waits for the first touch.
    bool IsStagePrepared() const { return _stagePrepared; }
    bool IsStageShown() const { return _stageShown; }
    // Why a stage scene could not be loaded, the last time one could not; empty until then.
    const std::string& StageSceneError() const { return _stageSceneError; }
    float DelayDurationShowResult() const { return _DelayDurationShowResult; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLocatedGameController();
    void OnSceneLoaded(Engine::Scene scene);
    void OnSceneUnloaded(Engine::Scene scene);
    void LoadCurrentStageScene();
    void ChangeInGameStatus(Const::Define::kInGameStatus status);
    void PlayStart();
    void DidPrepare();
    void DidTransitionIn();
    void DidRewardSkip();
    // Moves on past a stage that cannot be shown, so that the game never stays covered.
    void SkipBrokenStage(const std::string& why);
    void StartShowResult(Const::ResultData resultData);
    Engine::Routine ShowResultRoutine(Const::ResultData resultData);

    Engine::Ref<LoomLib::View::UserInput> _userInput;
    Engine::Ref<OutGameController> _outGameController;
    Engine::Ref<LoomLib::SceneTransitionsController> _sceneTransitionsController;
    Const::StageDataList _stageDataList;
    Const::StageData _currentStageData;
    std::shared_ptr<IInGameController> _gameController;
    Engine::Scene _currentGameScene;
    bool _isWatchReward = false;
    float _DelayDurationShowResult = 1.5f;
    bool _isLaunch = true;
    LoomLib::SceneTransitionsController::kType _transitionType =
        LoomLib::SceneTransitionsController::kType::Black;
    Engine::RoutineHandle _showResultRoutine;
    // The last status of the located in-game controller.
    Const::Define::kInGameStatus _inGameStatus = Const::Define::kInGameStatus::Title;

    std::shared_ptr<Engine::AsyncOperation> _stageSceneLoad;
    bool _stagePrepared = false;
    bool _stageShown = false;
    int _brokenStagesInARow = 0;
    std::string _stageSceneError;

    std::uint64_t _locatedToken = 0;
    std::uint64_t _loadedToken = 0;
    std::uint64_t _unloadedToken = 0;
};

} // namespace App::Core::Controller
