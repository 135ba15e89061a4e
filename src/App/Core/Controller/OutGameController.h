#pragma once

#include "App/Core/Const/DelegateDefine.h"
#include "App/Core/Const/ResultData.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine::UI {
class Button;
}
namespace App::Core {
class UILoadingModalController;
}

namespace App::Core::Controller {

class IOutGameAds;
class UIClearController;
class UIOfflineModalController;
class UIResultController;
class UITitleController;

// Owns the screens over the game scene outside of play and funnels their notifications into six
// slots of its own, which the game flow fills. After a clear it picks the roulette clear screen
// once the player has had the game long enough, else the plain result screen.
class OutGameController : public Engine::Behaviour {
public:
    Const::DelegateDefine::DelegateWithInt DelegateOnCoinMulti;
    Const::DelegateDefine::Delegate DelegateOnNext;
    Const::DelegateDefine::Delegate DelegateOnRetry;
    Const::DelegateDefine::Delegate DelegateOnCloseOffline;
    Const::DelegateDefine::Delegate DelegateOnSkip;
    Const::DelegateDefine::Delegate DelegateOnShownResult;

    // The ad service of the clear screen (rewarded stop, rectangle); unset, the game's ad manager.
    void SetAds(std::shared_ptr<IOutGameAds> ads);
    // The tuning value "days_required_to_display_roulette"; unset, its default of 1.
    void SetDaysRequiredToDisplayRoulette(std::function<std::int32_t()> days) {
        _daysRequired = std::move(days);
    }
    std::int32_t DaysRequiredToDisplayRoulette() const;

    void AllHide();
    void TouchStart();
    void Title();
    void Play();
    void SetStageNo(std::int32_t stageNo);
    void ShowSkip();
    void HideSkip();
    void Result(Const::ResultData resultData);
    void Offline();
    void ShowLoading();
    void HideLoading();

    // Whole days since installation (truncated) reaching the required number.
    static bool ShouldUseRoulette(Engine::DateTime installDate, Engine::DateTime now,
                                  std::int32_t daysRequired);

    UITitleController* TitleController() const { return _titleController.Get(); }
    UIClearController* ClearController() const { return _clearController.Get(); }
    UIResultController* ResultController() const { return _resultController.Get(); }
    UIOfflineModalController* OfflineModal() const { return _offlineModal.Get(); }
    Engine::UI::Button* BtnSkip() const { return _btnSkip.Get(); }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;

private:
    Engine::Ref<UITitleController> _titleController;
    Engine::Ref<UIClearController> _clearController;
    Engine::Ref<UIResultController> _resultController;
    Engine::Ref<Engine::UI::Button> _btnSkip;
    Engine::Ref<UIOfflineModalController> _offlineModal;
    Engine::Ref<UILoadingModalController> _loadingModal;

    std::function<std::int32_t()> _daysRequired;
    bool _wired = false;
};

} // namespace App::Core::Controller
