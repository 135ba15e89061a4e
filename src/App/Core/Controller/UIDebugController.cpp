/*
 * Runs a panel of test controls that is live only when IsForMovieBuild returns true. Awake
 * subscribes to the play state, fills the stage list and ties the buttons and sliders to member
 * functions. Most button handlers first pass through IsFiring, then change the state in
 * PlayingDataManager, call the game controller found in the loaded scenes, or do both. The finger,
 * cup weight and friction labels follow the play state through subscriptions, while the clear mode
 * label changes only when RedrawBtnTitle is called.
 */
#include "App/Core/Controller/UIDebugController.h"

#include "App/Core/Controller/IGameControllerDebug.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "App/Core/View/UIDebugButton.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/Slider.h"
#include "LoomLib/Service/BuildStatusService.h"

#include <vector>

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::UIDebugController);

namespace App::Core::Controller {

namespace {
Manager::PlayingDataManager& Playing() {
    return Manager::PlayingDataManager::I();
}
} // namespace

// The text reads "clear" on the first line and "with" or "without" on the second.
std::string UIDebugController::ClearModeLabel(bool withClear) {
    return std::string("クリア\n") + (withClear ? "あり" : "なし");
}

// The text reads "finger display", then "with" or "without".
std::string UIDebugController::FingerLabel(bool showFinger) {
    return std::string("指の表示\n") + (showFinger ? "あり" : "なし");
}

// The first line reads "cup weight". The second is the enumerator's own name, so renaming an
// enumerator changes the label.
std::string UIDebugController::CupWeightLabel(Game::Const::kCupWeightType type) {
    return "コップの重さ\n" + std::string(Engine::EnumName(type));
}

// Built like the cup weight label; the first line reads "friction".
std::string UIDebugController::FrictionLabel(Game::Const::kFrictionType type) {
    return "摩擦\n" + std::string(Engine::EnumName(type));
}

// Shows the stage's frame number, which need not match its place in the list; the selection itself
// works by place.
std::string UIDebugController::StageEntryLabel(const Const::StageData& stage) {
    return "Field No: " + std::to_string(stage.StageFrameNo);
}

void UIDebugController::Awake() {
    // Leaving here skips all the bindings below, so the controls would not respond through this
    // class even if the object were activated again.
    if (!LoomLib::Service::BuildStatusService::IsForMovieBuild()) {
        GetSceneObject()->SetActive(false);
        return;
    }
    auto& playing = Playing();
    playing.ObservableNeedShowFinger()
        .Subscribe([this](const bool& show) {
            if (_showFingerButton) _showFingerButton->SetText(FingerLabel(show));
        })
        .AddTo(this);
    playing.ObservableCupWeightType()
        .Subscribe([this](const Game::Const::kCupWeightType& type) {
            if (_cupWeightButton) _cupWeightButton->SetText(CupWeightLabel(type));
        })
        .AddTo(this);
    playing.ObservableFriction()
        .Subscribe([this](const Game::Const::kFrictionType& type) {
            if (_frictionButton) _frictionButton->SetText(FrictionLabel(type));
        })
        .AddTo(this);
    RedrawBtnTitle();

    if (_stageDropDown) {
        std::vector<std::string> entries;
        for (const auto& stage : Manager::RequestStageDataManager::I().GetDataList())
            entries.push_back(StageEntryLabel(stage));
        // Options already in the control are removed, so that index 0 is the first stage of the
        // data list.
        _stageDropDown->ClearOptions();
        _stageDropDown->AddOptions(entries);
        // Subscribed after filling, so a value change raised while the options are being set
        // cannot start a stage.
        _stageDropDown->OnValueChanged()
            .Subscribe([this](const int& index) { OnChangeStageDropDown(index); })
            .AddTo(this);
    }
    // The wired reference is the container, and its slider is looked up inside it. A container
    // without a slider is left unbound.
    auto bindSlider = [this](const Engine::Ref<Engine::SceneObject>& container,
                             void (UIDebugController::*action)(float)) {
        if (!container) return;
        if (auto* slider = container->GetComponentInChildren<Engine::UI::Slider>(true))
            slider->OnValueChanged()
                .Subscribe([this, action](const float& v) { (this->*action)(v); })
                .AddTo(this);
    };
    bindSlider(_playerSizeSliderContainer, &UIDebugController::OnChangePlayerSize);
    bindSlider(_cameraSizeSliderContainer, &UIDebugController::OnChangeCameraSize);

    // The type of the reference picks the Bind overload: a plain Button is used directly, a
    // UIDebugButton through the Button beside it.
    Bind(_prevButton, &UIDebugController::OnClickPrev);
    Bind(_nextButton, &UIDebugController::OnClickNext);
    Bind(_retryButton, &UIDebugController::OnClickRetry);
    Bind(_locationButton, &UIDebugController::OnClickLocationType);
    Bind(_playerTypeButton, &UIDebugController::OnClickPlayerType);
    Bind(_clearDataButton, &UIDebugController::OnClickClearData);
    Bind(_visibleButton, &UIDebugController::OnClickBtnVisible);
    Bind(_showFingerButton, &UIDebugController::OnClickToggleNeedShowFinger);
    Bind(_clearModeButton, &UIDebugController::OnClickToggleClearMode);
    Bind(_cupWeightButton, &UIDebugController::OnClickCupWeightType);
    Bind(_frictionButton, &UIDebugController::OnClickFrictionType);
}

void UIDebugController::Bind(const Engine::Ref<Engine::UI::Button>& button,
                             void (UIDebugController::*action)()) {
    if (button) button->OnClick().Subscribe([this, action] { (this->*action)(); }).AddTo(this);
}

// The click comes from a Button on the same object; without one the label still updates, but
// clicks do nothing.
void UIDebugController::Bind(const Engine::Ref<View::UIDebugButton>& button,
                             void (UIDebugController::*action)()) {
    if (!button) return;
    if (auto* b = button->GetSceneObject()->GetComponent<Engine::UI::Button>())
        b->OnClick().Subscribe([this, action] { (this->*action)(); }).AddTo(this);
}

// Compares the two active flags on each update and calls SetActive only when they differ. The
// first object follows the second; if either is unset, nothing happens.
void UIDebugController::Update() {
    if (_mNeedHideInPlayingObject && _ObserveActiveObject) {
        const bool active = _ObserveActiveObject->ActiveSelf();
        if (_mNeedHideInPlayingObject->ActiveSelf() != active) _mNeedHideInPlayingObject->SetActive(active);
    }
}

// Searches anew on each call instead of keeping a pointer, so a scene change leaves nothing stale
// here. Callers must check for null.
IGameControllerDebug* UIDebugController::GameController() const {
    auto* controller = Engine::ObjectQuery::FindObjectOfType<IGameControllerDebug>();
    if (!controller) Engine::Debug::LogError("UIDebugController: no game controller in the loaded scenes");
    return controller;
}

// Counts the click as well as testing it, so a handler must call it exactly once. With FiringCount
// 3, two clicks return false, and the third returns true and resets the count. As the count is
// shared, two clicks on one button and one on another fire the other. A value of 1 or less lets
// each click through.
bool UIDebugController::IsFiring() {
    ++_mClickCount;
    if (_mClickCount >= FiringCount) {
        _mClickCount = 0;
        return true;
    }
    return false;
}

// Sets just the clear mode label; the subscriptions made in Awake take care of the other three.
void UIDebugController::RedrawBtnTitle() {
    if (_clearModeButton) _clearModeButton->SetText(ClearModeLabel(Playing().WithClear()));
}

void UIDebugController::OnClickPrev() {
    if (!IsFiring()) return;
    if (auto* game = GameController()) game->PlayPrevStage_Debug();
}

void UIDebugController::OnClickNext() {
    if (!IsFiring()) return;
    if (auto* game = GameController()) game->PlayNextStage_Debug();
}

void UIDebugController::OnClickRetry() {
    if (!IsFiring()) return;
    if (auto* game = GameController()) game->Retry_Debug();
}

void UIDebugController::OnClickToggleNeedShowFinger() {
    if (!IsFiring()) return;
    // The state changes before the retry, so the restarted stage can start with the new setting.
    Playing().ToggleNeedShowFinger();
    RedrawBtnTitle();
    if (auto* game = GameController()) game->Retry_Debug();
}

void UIDebugController::OnClickToggleClearMode() {
    if (!IsFiring()) return;
    Playing().ToggleClearMode();
    RedrawBtnTitle();
}

void UIDebugController::OnClickLocationType() {
    if (!IsFiring()) return;
    Playing().ChangeLocation();
    RedrawBtnTitle();
}

void UIDebugController::OnClickPlayerType() {
    if (!IsFiring()) return;
    Playing().ChangePlayerSkin();
    RedrawBtnTitle();
    if (auto* game = GameController()) game->Retry_Debug();
}

// Needs no redraw call, since the label is set by the subscription to the cup weight; friction
// works the same way.
void UIDebugController::OnClickCupWeightType() {
    if (!IsFiring()) return;
    Playing().ChangeCupWeightType();
}

void UIDebugController::OnClickFrictionType() {
    if (!IsFiring()) return;
    Playing().ChangeFrictionType();
}

void UIDebugController::OnClickClearData() {
    if (!IsFiring()) return;
    // Wipes all stored preferences, not just those of this panel. It comes first so that the stage
    // number set next is not wiped with them, and the retry comes last so that it runs on the
    // reset state.
    Engine::PlayerPrefs::DeleteAll();
    Playing().SetStage(1);
    Playing().RedrawCoinText(false);
    if (auto* game = GameController()) game->Retry_Debug();
}

// The first button's state after the toggle stands for the whole panel, and the drop-down and
// sliders follow it. If no buttons are found, these are hidden.
void UIDebugController::OnClickBtnVisible() {
    auto buttons = GetSceneObject()->GetComponentsInChildren<View::UIDebugButton>(true);
    for (auto* button : buttons)
        button->Toggle();
    const bool visible = !buttons.empty() && buttons.front()->IsVisible();
    if (_stageDropDown) _stageDropDown->GetSceneObject()->SetActive(visible);
    if (_playerSizeSliderContainer) _playerSizeSliderContainer->SetActive(visible);
    if (_cameraSizeSliderContainer) _cameraSizeSliderContainer->SetActive(visible);
}

// Stages count from 1 and the drop-down from 0, so the first entry plays stage 1. Neither this nor
// the sliders go through the click gate.
void UIDebugController::OnChangeStageDropDown(int index) {
    if (auto* game = GameController()) game->PlayStage_Debug(index + 1);
}

void UIDebugController::OnChangePlayerSize(float scale) {
    Playing().SetPlayerScale(scale);
}

void UIDebugController::OnChangeCameraSize(float scale) {
    Playing().SetCameraScale(scale);
}

// FiringCount is included, so content can set the number of clicks; the running click count is
// not.
void UIDebugController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mNeedHideInPlayingObject", _mNeedHideInPlayingObject);
    visitor.Field("_ObserveActiveObject", _ObserveActiveObject);
    visitor.Field("_showFingerButton", _showFingerButton);
    visitor.Field("_clearModeButton", _clearModeButton);
    visitor.Field("_cupWeightButton", _cupWeightButton);
    visitor.Field("_frictionButton", _frictionButton);
    visitor.Field("_stageDropDown", _stageDropDown);
    visitor.Field("_playerSizeSliderContainer", _playerSizeSliderContainer);
    visitor.Field("_cameraSizeSliderContainer", _cameraSizeSliderContainer);
    visitor.Field("FiringCount", FiringCount);
    visitor.Field("_prevButton", _prevButton);
    visitor.Field("_nextButton", _nextButton);
    visitor.Field("_retryButton", _retryButton);
    visitor.Field("_locationButton", _locationButton);
    visitor.Field("_playerTypeButton", _playerTypeButton);
    visitor.Field("_clearDataButton", _clearDataButton);
    visitor.Field("_visibleButton", _visibleButton);
}

} // namespace App::Core::Controller
