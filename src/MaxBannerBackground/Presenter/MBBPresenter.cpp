/*
 * Ties the panel behind the banner to the ad events. Awake keeps the object across scene loads,
 * sets the canvas scale and subscribes to banner loads; OnDestroy drops that subscription by its
 * token. The first load also hooks the panel to the show and hide delegates, and every load, the
 * first included, passes the new layout to the view.
 */
#include "MaxBannerBackground/Presenter/MBBPresenter.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/AdService.h"
#include "Engine/UI/CanvasScaler.h"
#include "LoomLib/AdManager.h"
#include "MaxBannerBackground/View/MBBView.h"

INKGUARD_REGISTER_COMPONENT(MaxBannerBackground::Presenter::MBBPresenter);

namespace MaxBannerBackground::Presenter {

using Engine::Services::AdService;

void MBBPresenter::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_view", _view);
    visitor.Field("_canvasScaler", _canvasScaler);
}

void MBBPresenter::Awake() {
    Engine::SceneManager::DontDestroyOnLoad(GetSceneObject());
    // One canvas unit per screen pixel, the units the banner's layout is measured in.
    if (Engine::UI::CanvasScaler* scaler = _canvasScaler.Get()) {
        scaler->SetReferenceResolution(
            {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())});
    }
    _loadedToken = AdService::Events(AdService::Format::Banner).OnLoaded +=
        [this](const std::string& unitID, const AdService::AdInfo&) { OnBannerLoaded(unitID); };
}

void MBBPresenter::OnDestroy() {
    AdService::Events(AdService::Format::Banner).OnLoaded -= _loadedToken;
}

void MBBPresenter::OnBannerLoaded(const std::string& unitID) {
    // Without this flag each further load would add another pair of show and hide handlers.
    if (_isFirstLoadEvent) {
        _isFirstLoadEvent = false;
        // The handlers capture the view's reference and not `this`, and look it up at each call,
        // so they do nothing once it yields null.
        Engine::Ref<View::MBBView> view = _view;
        LoomLib::AdManager& ads = LoomLib::AdManager::I();
        ads.delegateOnShowBanner += [view] {
            if (View::MBBView* v = view.Get()) v->GetSceneObject()->SetActive(true);
        };
        ads.delegateOnHideBanner += [view] {
            if (View::MBBView* v = view.Get()) v->GetSceneObject()->SetActive(false);
        };
    }
    if (View::MBBView* view = _view.Get())
        view->Adjust(AdService::GetBannerLayout(unitID), AdService::ScreenDensity());
}

} // namespace MaxBannerBackground::Presenter
