/*
 * Shows and hides the screens that lie over the game scene and passes their notifications on to
 * this component's own delegate slots. Start connects the screens and the skip button to those
 * slots once; afterwards the public methods switch single screens, and Result picks the end screen
 * from the outcome and the time since installation. Every screen reference is tested before use,
 * so a scene may leave some of them unset.
 */
#include "App/Core/Controller/OutGameController.h"

#include "App/Core/Controller/IOutGameAds.h"
#include "App/Core/Controller/UIClearController.h"
#include "App/Core/Controller/UIOfflineModalController.h"
#include "App/Core/Controller/UIResultController.h"
#include "App/Core/Controller/UITitleController.h"
#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/UILoadingModalController.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "LoomLib/Service/BuildStatusService.h"

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::OutGameController);

namespace App::Core::Controller {

namespace {
constexpr std::int32_t kDefaultDaysRequiredToDisplayRoulette = 1;

void SetActive(Engine::Component* component, bool active) {
    if (component) component->GetSceneObject()->SetActive(active);
}
} // namespace

// The service goes straight to the clear screen and no copy stays here, so the call has an effect
// only once _clearController is set.
void OutGameController::SetAds(std::shared_ptr<IOutGameAds> ads) {
    if (_clearController) _clearController->SetAds(std::move(ads));
}

// The function is asked again on each call, so a changed tuning value counts from the next cleared
// stage.
std::int32_t OutGameController::DaysRequiredToDisplayRoulette() const {
    return _daysRequired ? _daysRequired() : kDefaultDaysRequiredToDisplayRoulette;
}

// The handlers are added with +=, so a second run without the _wired guard would make each screen
// notification fire twice. The lambdas capture this and look up the slot at the moment of the
// call.
void OutGameController::Start() {
    if (_wired) return;
    _wired = true;
    // The forwarders read the slots when they fire, so slots filled before or after this both work.
    if (_clearController) {
        _clearController->DelegateOnCoinMulti +=
            [this](std::int32_t claim) { DelegateOnCoinMulti.Invoke(claim); };
        _clearController->DelegateOnNext += [this] { DelegateOnNext.Invoke(); };
        _clearController->DelegateOnShown += [this] { DelegateOnShownResult.Invoke(); };
    }
    if (_resultController) {
        _resultController->DelegateOnNext += [this] { DelegateOnNext.Invoke(); };
        _resultController->DelegateOnRetry += [this] { DelegateOnRetry.Invoke(); };
        _resultController->DelegateOnShown += [this] { DelegateOnShownResult.Invoke(); };
    }
    if (_offlineModal) _offlineModal->DelegateOnClose += [this] { DelegateOnCloseOffline.Invoke(); };
    // AddTo ties the click subscription to this component's lifetime, so the captured this is not
    // used after it is gone.
    if (_btnSkip) _btnSkip->OnClick().Subscribe([this] { DelegateOnSkip.Invoke(); }).AddTo(this);
}

void OutGameController::AllHide() {
    if (_titleController) _titleController->Hide();
    if (_clearController) _clearController->Hide();
    if (_resultController) _resultController->Hide();
    if (_offlineModal) _offlineModal->Hide();
    if (_loadingModal) _loadingModal->Hide();
    HideSkip();
}

void OutGameController::TouchStart() {
    HideSkip();
}

void OutGameController::Title() {
    if (_titleController) _titleController->Show();
}

void OutGameController::Play() {
    if (_titleController) _titleController->Hide();
}

void OutGameController::SetStageNo(std::int32_t stageNo) {
    if (_titleController) _titleController->SetStageNo(stageNo);
}

// In a movie build this returns early and leaves the button in whatever state it had.
void OutGameController::ShowSkip() {
    if (LoomLib::Service::BuildStatusService::IsForMovieBuild()) return;
    SetActive(_btnSkip.Get(), true);
}

void OutGameController::HideSkip() {
    SetActive(_btnSkip.Get(), false);
}

// Only full 24-hour spans count, not calendar days: with 1 day required, 23 hours after
// installation gives 0 and false, 30 hours gives 1 and true.
bool OutGameController::ShouldUseRoulette(Engine::DateTime installDate, Engine::DateTime now,
                                          std::int32_t daysRequired) {
    return (now - installDate).Days() >= daysRequired;
}

// The roulette needs a clear, a clear screen and enough days. If one of them is missing, the plain
// result screen takes over, so a cleared stage can end there too.
void OutGameController::Result(Const::ResultData resultData) {
    if (resultData.IsClear && _clearController &&
        ShouldUseRoulette(Data::UserDataHelper::GetInstallDate(), Engine::DateTime::Now(),
                          DaysRequiredToDisplayRoulette())) {
        _clearController->Show(resultData, true);
        return;
    }
    if (_resultController) _resultController->Show(resultData);
}

void OutGameController::Offline() {
    if (_offlineModal) _offlineModal->Show();
}

void OutGameController::ShowLoading() {
    if (_loadingModal) _loadingModal->Show();
}

void OutGameController::HideLoading() {
    if (_loadingModal) _loadingModal->Hide();
}

void OutGameController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_titleController", _titleController);
    visitor.Field("_clearController", _clearController);
    visitor.Field("_resultController", _resultController);
    visitor.Field("_btnSkip", _btnSkip);
    visitor.Field("_offlineModal", _offlineModal);
    visitor.Field("_loadingModal", _loadingModal);
}

} // namespace App::Core::Controller
