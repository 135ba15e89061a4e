#pragma once

#include "App/Core/Const/StageData.h"
#include "App/Game/Const/InGameEnums.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace Engine::UI {
class Button;
class Dropdown;
class Slider;
} // namespace Engine::UI
namespace App::Core::View {
class UIDebugButton;
}

namespace App::Core::Controller {

class IGameControllerDebug;

// The development panel: stage jumps, retry, the play state's test toggles, player and camera
// scale, and wiping the stored data. In a release build it hides itself and does nothing.
class UIDebugController : public Engine::Behaviour {
public:
    // Clicks needed before a gated button acts; the count is shared by all gated buttons.
    std::int32_t FiringCount = 1;

    void OnClickPrev();
    void OnClickNext();
    void OnClickRetry();
    void OnClickToggleNeedShowFinger();
    void OnClickToggleClearMode();
    void OnClickLocationType();
    void OnClickPlayerType();
    void OnClickCupWeightType();
    void OnClickFrictionType();
    void OnClickClearData();
    void OnClickBtnVisible();
    void OnChangeStageDropDown(int index);
    void OnChangePlayerSize(float scale);
    void OnChangeCameraSize(float scale);
    bool IsFiring();
    void RedrawBtnTitle();

    static std::string ClearModeLabel(bool withClear);
    static std::string FingerLabel(bool showFinger);
    static std::string CupWeightLabel(Game::Const::kCupWeightType type);
    static std::string FrictionLabel(Game::Const::kFrictionType type);
    static std::string StageEntryLabel(const Const::StageData& stage);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void Update() override;

private:
    // The one game flow in the loaded scenes; nullptr (and a log line) when there is none.
    IGameControllerDebug* GameController() const;
    void Bind(const Engine::Ref<Engine::UI::Button>& button, void (UIDebugController::*action)());
    void Bind(const Engine::Ref<View::UIDebugButton>& button, void (UIDebugController::*action)());

    Engine::Ref<Engine::SceneObject> _mNeedHideInPlayingObject;
    Engine::Ref<Engine::SceneObject> _ObserveActiveObject;
    Engine::Ref<View::UIDebugButton> _showFingerButton;
    Engine::Ref<View::UIDebugButton> _clearModeButton;
    Engine::Ref<View::UIDebugButton> _cupWeightButton;
    Engine::Ref<View::UIDebugButton> _frictionButton;
    Engine::Ref<Engine::UI::Dropdown> _stageDropDown;
    Engine::Ref<Engine::SceneObject> _playerSizeSliderContainer;
    Engine::Ref<Engine::SceneObject> _cameraSizeSliderContainer;
    // The panel's other controls; each calls the operation of the same name.
    Engine::Ref<Engine::UI::Button> _prevButton;
    Engine::Ref<Engine::UI::Button> _nextButton;
    Engine::Ref<Engine::UI::Button> _retryButton;
    Engine::Ref<Engine::UI::Button> _locationButton;
    Engine::Ref<Engine::UI::Button> _playerTypeButton;
    Engine::Ref<Engine::UI::Button> _clearDataButton;
    Engine::Ref<Engine::UI::Button> _visibleButton;
    std::int32_t _mClickCount = 0;
};

} // namespace App::Core::Controller
