#pragma once

#include "App/Core/Const/kCoinDrawStatus.h"
#include "App/Game/Const/InGameEnums.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/ReactiveProperty.h"
#include "LoomLib/Singleton.h"

#include <cstdint>

namespace App::Core::Manager {

// The state of the running game, in memory only: the stage being played, the retry state, whether
// this run is the first launch, the coin counter's redraw pulse and the presentation values the
// scene views follow. What must survive a restart lives in the user data instead.
class PlayingDataManager : public LoomLib::Singleton<PlayingDataManager> {
public:
    bool IsFirstLaunch() const { return _mIsFirstLaunch; }
    void SetIsFirstLaunch(bool value) { _mIsFirstLaunch = value; }
    // 0 until the boot sets it; stage numbers count from 1.
    std::int32_t StageNo() const { return _stageNo; }
    bool IsRetry() const { return _isRetry; }
    std::int32_t RetryCount() const { return _retryCount; }
    // Development builds: false turns a would-be clear into a retry.
    bool WithClear() const { return _withClear; }

    Game::Const::kLocationType Location() const { return _location.Value(); }
    void SetLocation(Game::Const::kLocationType value) { _location.SetValue(value); }
    Game::Const::kPlayerType PlayerType() const { return _playerType.Value(); }
    void SetPlayerType(Game::Const::kPlayerType value) { _playerType.SetValue(value); }
    Game::Const::kCupWeightType CupWeightType() const { return _cupWeightType.Value(); }
    void SetCupWeightType(Game::Const::kCupWeightType value) { _cupWeightType.SetValue(value); }
    Game::Const::kFrictionType FrictionType() const { return _frictionType.Value(); }
    void SetFrictionType(Game::Const::kFrictionType value) { _frictionType.SetValue(value); }
    float PlayerScale() const { return _playerScale.Value(); }
    void SetPlayerScale(float value) { _playerScale.SetValue(value); }
    float CameraScale() const { return _cameraScale.Value(); }
    void SetCameraScale(float value) { _cameraScale.SetValue(value); }

    // Each gives the current value to a new subscriber, then every change.
    Engine::Rx::Observable<Const::kCoinDrawStatus> OnChangeCoinDrawStatus() const {
        return _coinDrawStatus.AsObservable();
    }
    Engine::Rx::Observable<bool> ObservableNeedShowFinger() const { return _needShowFinger.AsObservable(); }
    Engine::Rx::Observable<Game::Const::kLocationType> ObservableLocation() const {
        return _location.AsObservable();
    }
    Engine::Rx::Observable<Game::Const::kPlayerType> ObservablePlayerType() const {
        return _playerType.AsObservable();
    }
    Engine::Rx::Observable<Game::Const::kCupWeightType> ObservableCupWeightType() const {
        return _cupWeightType.AsObservable();
    }
    Engine::Rx::Observable<Game::Const::kFrictionType> ObservableFriction() const {
        return _frictionType.AsObservable();
    }
    Engine::Rx::Observable<float> ObservablePlayerScale() const { return _playerScale.AsObservable(); }
    Engine::Rx::Observable<float> ObservableCameraScale() const { return _cameraScale.AsObservable(); }

    // Leaves the retry state as it is.
    void SetStage(std::int32_t stageNo);
    void SetStage_Debug(std::int32_t stageNo);
    // Moving to another stage ends the retry state.
    void NextStage();
    // Never below stage 1.
    void PrevStage();
    void Retry();
    void CancelRetry();

    // Asks the coin counter to redraw; every call publishes, also two equal ones in a row.
    void RedrawCoinText(bool withAnimation);
    void ToggleNeedShowFinger();
    void ToggleClearMode();

    // Each steps to the next declared value and wraps to 0, also from an undeclared value.
    void ChangeLocation();
    void ChangePlayerSkin();
    void ChangeCupWeightType();
    void ChangeFrictionType();

protected:
    PlayingDataManager() = default;

private:
    friend class LoomLib::Singleton<PlayingDataManager>;

    bool _mIsFirstLaunch = false;
    std::int32_t _stageNo = 0;
    Engine::Rx::ReactiveProperty<Const::kCoinDrawStatus> _coinDrawStatus{Const::kCoinDrawStatus::None};
    Engine::Rx::ReactiveProperty<bool> _needShowFinger{false};
    bool _isRetry = false;
    std::int32_t _retryCount = 0;
    bool _withClear = true;
    Engine::Rx::ReactiveProperty<Game::Const::kLocationType> _location{Game::Const::kLocationType::Blue};
    Engine::Rx::ReactiveProperty<Game::Const::kPlayerType> _playerType{Game::Const::kPlayerType::Boy};
    Engine::Rx::ReactiveProperty<Game::Const::kCupWeightType> _cupWeightType{
        Game::Const::kCupWeightType::Light};
    Engine::Rx::ReactiveProperty<Game::Const::kFrictionType> _frictionType{Game::Const::kFrictionType::Low};
    Engine::Rx::ReactiveProperty<float> _playerScale{1.0f};
    Engine::Rx::ReactiveProperty<float> _cameraScale{1.0f};
};

} // namespace App::Core::Manager
