/*
 * Keeps a log of stage attempts and turns it into one JSON report. The constructor subscribes to
 * the controller locator and to the ad events; a newly located controller closes the attempt
 * before it and opens another, which then collects statuses and ad counts from callbacks. Screens
 * and review prompts send no event here, so Tick polls for them and must run every frame to catch
 * short ones. The ad counts and the polling go to the last entry of the list. Json closes that
 * entry, sums the counts and adds the stored progress.
 */
#include "Main/PlayReport.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Controller/OutGameController.h"
#include "App/Core/Controller/UIClearController.h"
#include "App/Core/Controller/UIDebugController.h"
#include "App/Core/Controller/UIGameOverController.h"
#include "App/Core/Controller/UIOfflineModalController.h"
#include "App/Core/Controller/UIResultController.h"
#include "App/Core/Controller/UITitleController.h"
#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Core/UILoadingModalController.h"
#include "App/Core/View/LaunchSplashView.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/AdService.h"
#include "Engine/Services/ReviewService.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Main {

namespace {
using App::Core::Const::Define;
using Status = Define::kInGameStatus;
using Engine::Services::AdService;

bool IsFinal(int s) {
    return s == static_cast<int>(Status::Clear) || s == static_cast<int>(Status::GameOver) ||
           s == static_cast<int>(Status::Retry);
}

// A null component, or one without an object, counts as not shown. The whole hierarchy is asked,
// so a screen under an inactive parent is not up either.
bool Up(const Engine::Component* component) {
    return component && component->GetSceneObject() && component->GetSceneObject()->ActiveInHierarchy();
}

// `name` among the screens of these components (any of which may be gone).
bool Shown(std::string_view name, App::Core::Controller::OutGameController* out,
           App::Core::Controller::UIGameOverController* gameOver, App::Core::View::LaunchSplashView* splash,
           App::Core::UILoadingModalController* loading) {
    if (name == "interstitial") return AdService::IsVisible(AdService::Format::Interstitial);
    if (name == "rewarded") return AdService::IsVisible(AdService::Format::Rewarded);
    if (name == "banner") return AdService::IsVisible(AdService::Format::Banner);
    if (name == "review") return Engine::Services::ReviewService::IsShowing();
    if (name == "splash") return Up(splash);
    if (name == "gameover") return Up(gameOver);
    if (name == "loading") {
        if (!loading) return false;
        // The loading modal shows its own canvas rather than its object.
        for (auto* canvas : loading->GetSceneObject()->GetComponentsInChildren<Engine::UI::Canvas>(false))
            if (Up(canvas)) return true;
        return false;
    }
    // The names below are reached through the out-game controller, so without one they all read as
    // not shown, as does an unknown name.
    if (!out) return false;
    if (name == "title") return Up(out->TitleController());
    if (name == "clear") return Up(out->ClearController());
    if (name == "result") return Up(out->ResultController());
    if (name == "offline") return Up(out->OfflineModal());
    if (name == "skip") return Up(out->BtnSkip());
    return false;
}

std::string StatusName(int status) {
    return std::string(Engine::EnumName(static_cast<Status>(status)));
}
} // namespace

struct PlayReport::Finder {
    Engine::Ref<App::Core::Controller::OutGameController> out;
    Engine::Ref<App::Core::Controller::UIGameOverController> gameOver;
    Engine::Ref<App::Core::View::LaunchSplashView> splash;
    Engine::Ref<App::Core::UILoadingModalController> loading;
    // Far enough back that the first Refresh searches at once: at frame 0 the gap is 1000, well
    // over the 30 that are required.
    std::int64_t searchedAt = -1000;

    void Refresh() {
        if (out && gameOver && splash && loading) return;
        // What is missing is looked for again twice a second, not every frame.
        const std::int64_t frame = Engine::Time::FrameCount();
        // After a search at frame 100 the next one can come at frame 130. One missing component is
        // enough to keep this going, but those already held are not looked up again.
        if (frame - searchedAt < 30) return;
        searchedAt = frame;
        using Engine::ObjectQuery;
        if (!out) out = ObjectQuery::FindObjectOfType<App::Core::Controller::OutGameController>(true);
        if (!gameOver)
            gameOver = ObjectQuery::FindObjectOfType<App::Core::Controller::UIGameOverController>(true);
        if (!splash) splash = ObjectQuery::FindObjectOfType<App::Core::View::LaunchSplashView>(true);
        if (!loading) loading = ObjectQuery::FindObjectOfType<App::Core::UILoadingModalController>(true);
    }
    bool Shown(std::string_view name) const {
        return Main::Shown(name, out.Get(), gameOver.Get(), splash.Get(), loading.Get());
    }
};

PlayReport::PlayReport(int fallbackStageNo)
    : _fallbackStageNo(fallbackStageNo), _finder(std::make_unique<Finder>()) {
    // The handlers capture `this`, so each token is kept for the destructor to detach with.
    _locatedToken = App::Core::Service::GameServiceLocator::OnLocatedGameController() +=
        [this] { OnLocated(); };
    _interstitialToken = AdService::Events(AdService::Format::Interstitial).OnDisplayed +=
        [this](const std::string&, const AdService::AdInfo&) {
            // Ads count towards the latest attempt, even one that has ended; before the first
            // attempt there is nothing to count them on and they are dropped.
            if (auto* a = Current()) ++a->interstitials;
        };
    _rewardedToken = AdService::Events(AdService::Format::Rewarded).OnDisplayed +=
        [this](const std::string&, const AdService::AdInfo&) {
            if (auto* a = Current()) ++a->rewarded;
        };
    // Shown and paid are counted apart: a rewarded ad closed before it pays leaves `rewarded` at 1
    // and `rewards` at 0.
    _rewardToken = AdService::Events(AdService::Format::Rewarded).OnRewardReceived +=
        [this](const std::string&, const AdService::AdInfo&) {
            if (auto* a = Current()) ++a->rewards;
        };
}

PlayReport::~PlayReport() {
    App::Core::Service::GameServiceLocator::OnLocatedGameController() -= _locatedToken;
    AdService::Events(AdService::Format::Interstitial).OnDisplayed -= _interstitialToken;
    AdService::Events(AdService::Format::Rewarded).OnDisplayed -= _rewardedToken;
    AdService::Events(AdService::Format::Rewarded).OnRewardReceived -= _rewardToken;
    _subscriptions.Dispose();
}

void PlayReport::OnLocated() {
    auto controller = App::Core::Service::GameServiceLocator::GetGameController();
    if (!controller) return;
    // Must come before the new entry is added, because EndAttempt works on the last one. The coins
    // read there are thus what the previous attempt ended with.
    EndAttempt();
    const auto& playing = App::Core::Manager::PlayingDataManager::I();
    Attempt attempt;
    attempt.stage = playing.StageNo() > 0 ? playing.StageNo() : _fallbackStageNo;
    attempt.retry = playing.IsRetry();
    attempt.retryCount = playing.RetryCount();
    const auto list = App::Core::Manager::RequestStageDataManager::I().GetDataList();
    // Stage numbers start at 1 and wrap round the list: with 10 entries, stage 12 gives (12 - 1) %
    // 10 = 1, the second entry. With an empty list the template stays 0.
    if (!list.empty() && attempt.stage > 0)
        attempt.frame = list[(static_cast<std::size_t>(attempt.stage) - 1) % list.size()].StageFrameNo;
    _attempts.push_back(std::move(attempt));
    // The callback keeps an index, not a pointer, since a later push_back may move the attempts. A
    // late status from an older controller still lands on its own attempt.
    const std::size_t index = _attempts.size() - 1;
    controller->ObservableStatus()
        .Subscribe([this, index](const Status& s) {
            const int status = static_cast<int>(s);
            Attempt& a = _attempts[index];
            a.statuses.push_back(status);
            // Only the first final status counts: Clear followed by Retry stays Clear, and the
            // banner is sampled at that same moment.
            if (IsFinal(status) && a.result < 0) {
                a.result = status;
                a.bannerAtResult = AdService::IsVisible(AdService::Format::Banner);
            }
            _events.push_back({status, index});
        })
        .AddTo(_subscriptions);
}

void PlayReport::EndAttempt() {
    Attempt* a = Current();
    if (!a || a->ended) return;
    a->coins = App::Core::Data::UserDataHelper::GetHasCoin();
    a->ended = true;
}

void PlayReport::Tick() {
    const bool reviewUp = Engine::Services::ReviewService::IsShowing();
    Attempt* a = Current();
    // Counts the moment the card appears, not the frames it stays: up for 100 frames is still one
    // review.
    if (a && reviewUp && !_reviewWasUp) ++a->reviews;
    // Stored before the early return below, so a card already up while no attempt was open is not
    // counted as new when one begins.
    _reviewWasUp = reviewUp;
    if (!a || a->ended) return;
    // The banner stays up through most stages, so it is told apart only where it matters.
    static constexpr const char* kWatched[] = {"splash",       "title",    "skip",    "result",
                                               "clear",        "gameover", "offline", "loading",
                                               "interstitial", "rewarded", "review"};
    _finder->Refresh();
    for (const char* screen : kWatched) {
        if (std::find(a->screens.begin(), a->screens.end(), screen) == a->screens.end() &&
            _finder->Shown(screen))
            a->screens.emplace_back(screen);
    }
    if (a->titleShown || !_finder->Shown("title")) return;
    // The skip button is chosen in the frame the title comes up, and hidden at the first touch.
    a->titleShown = true;
    a->skipAtTitle = _finder->Shown("skip");
}

// Looks the components up afresh on every call, since a static method has no Finder to ask. It
// therefore sees a new screen at once, where the Finder may be up to 30 frames behind.
bool PlayReport::ScreenShown(std::string_view name) {
    using namespace App::Core::Controller;
    using Engine::ObjectQuery;
    if (name == "debug") return Up(ObjectQuery::FindObjectOfType<UIDebugController>());
    return Shown(name, ObjectQuery::FindObjectOfType<OutGameController>(true),
                 ObjectQuery::FindObjectOfType<UIGameOverController>(true),
                 ObjectQuery::FindObjectOfType<App::Core::View::LaunchSplashView>(true),
                 ObjectQuery::FindObjectOfType<App::Core::UILoadingModalController>(true));
}

// Call it when the run is over: the last attempt is closed here, and Tick records no further
// screens for it.
std::string PlayReport::Json(const std::string& runJson) {
    EndAttempt();
    // Bad input does not throw: with `false` the parser returns a discarded value, which is no
    // object and so becomes an empty one. Keys set below replace those of the same name in the
    // run.
    nlohmann::json report = nlohmann::json::parse(runJson, nullptr, false);
    if (!report.is_object()) report = nlohmann::json::object();
    nlohmann::json stages = nlohmann::json::array();
    int interstitials = 0, rewarded = 0, rewards = 0, reviews = 0;
    for (const Attempt& a : _attempts) {
        nlohmann::json s;
        s["stage"] = a.stage;
        s["template"] = a.frame;
        s["retry"] = a.retry;
        s["retryCount"] = a.retryCount;
        std::vector<std::string> names;
        for (int status : a.statuses)
            names.push_back(StatusName(status));
        s["statuses"] = names;
        s["result"] = a.result < 0 ? "None" : StatusName(a.result);
        s["coins"] = a.coins;
        s["interstitials"] = a.interstitials;
        s["rewarded"] = a.rewarded;
        s["rewards"] = a.rewards;
        s["reviews"] = a.reviews;
        s["skipAtTitle"] = a.skipAtTitle;
        s["bannerAtResult"] = a.bannerAtResult;
        s["screens"] = a.screens;
        stages.push_back(std::move(s));
        interstitials += a.interstitials;
        rewarded += a.rewarded;
        rewards += a.rewards;
        reviews += a.reviews;
    }
    report["stages"] = std::move(stages);
    report["totals"] = {{"attempts", _attempts.size()},
                        {"interstitials", interstitials},
                        {"rewarded", rewarded},
                        {"rewards", rewards},
                        {"reviews", reviews}};
    using App::Core::Data::UserDataHelper;
    report["progress"] = {{"lastClearedStage", UserDataHelper::GetLastClearStageNo()},
                          {"coins", UserDataHelper::GetHasCoin()},
                          {"firstLaunchDone", !UserDataHelper::IsFirstLaunch()},
                          {"hasInstallDate", UserDataHelper::HasInstallDate()},
                          {"stageNo", App::Core::Manager::PlayingDataManager::I().StageNo()}};
    report["seconds"] = Engine::Time::UnscaledTime();
    report["frames"] = Engine::Time::FrameCount();
    return report.dump();
}

} // namespace Main
