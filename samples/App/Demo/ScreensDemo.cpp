/*
 * Steps through the game's screens one page at a time, over a real stage, as a gallery. Start
 * hooks up the backdrop stage, logging handlers and test ads; Update adds up the elapsed time,
 * turns it into a page number through PageAt and calls ShowPage when that number changes. ShowPage
 * first clears what earlier pages left open, then drives the real controllers to bring up the new
 * screen. _daysRequired is shared with the out-game controller through a lambda, so a page can
 * change it just before asking for a result.
 */
#include "App/Demo/ScreensDemo.h"

#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Controller/OutGameController.h"
#include "App/Core/Controller/UIClearController.h"
#include "App/Core/Controller/UIGameOverController.h"
#include "App/Core/Controller/UITitleController.h"
#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Core/View/LaunchSplashView.h"
#include "App/Core/View/UIProgress.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tween/Tweens.h"
#include "LoomLib/AdManager.h"

#include <algorithm>
#include <array>
#include <string>

INKGUARD_REGISTER_COMPONENT(App::Demo::ScreensDemo);

namespace App::Demo {

namespace {
// The position of a name is its page number, so the order must match the cases in ShowPage.
// Raising PageCount without adding a name would leave a null pointer at the end, which ShowPage
// would then append to a string.
constexpr std::array<const char*, ScreensDemo::PageCount> kPages{
    "Splash",     "Title",       "Settings", "ResultClear", "ResultFailed", "ClearRoulette",
    "ClearCoins", "ClearSimple", "Offline",  "Loading",     "GameOver",     "Debug"};
} // namespace

// A number outside the table gives an empty text, so a _FirstPage out of range can still be
// logged.
const char* ScreensDemo::PageName(int page) {
    return page >= 0 && page < PageCount ? kPages[static_cast<std::size_t>(page)] : "";
}

int ScreensDemo::PageAt(float seconds) const {
    // Without a positive interval the gallery stays on _FirstPage, which also keeps the division
    // below away from zero.
    if (_Interval <= 0.0f) return _FirstPage;
    // With _FirstPage 2 and _Interval 3, 7 seconds give 2 + 2, page 4. The clamp makes the gallery
    // stop on the last page instead of starting over.
    return std::clamp(_FirstPage + static_cast<int>(seconds / _Interval), 0, PageCount - 1);
}

void ScreensDemo::Start() {
    // The stage scene waits for the game flow to prepare it; here the gallery does, with the
    // first stage, so that the screens lie over a real stage.
    _locatedToken = Core::Service::GameServiceLocator::OnLocatedGameController() += [] {
        if (auto game = Core::Service::GameServiceLocator::GetGameController())
            game->Prepare(1, false, [] {});
    };
    if (!_BackdropScene.empty() && Engine::SceneManager::SceneExists(_BackdropScene))
        Engine::SceneManager::LoadSceneAsync(_BackdropScene, Engine::LoadSceneMode::Additive);
    if (auto* out = _outGameController.Get()) {
        // The lambda reads the member at the time of the call, so a value set by ShowPage applies
        // without registering again.
        out->SetDaysRequiredToDisplayRoulette([this] { return _daysRequired; });
        out->DelegateOnNext += [] { Engine::Debug::Log("Screens: next"); };
        out->DelegateOnRetry += [] { Engine::Debug::Log("Screens: retry"); };
        out->DelegateOnShownResult += [] { Engine::Debug::Log("Screens: result shown"); };
        out->DelegateOnCoinMulti +=
            [](int claim) { Engine::Debug::Log("Screens: coins " + std::to_string(claim)); };
        out->DelegateOnSkip += [] { Engine::Debug::Log("Screens: skip"); };
        out->DelegateOnCloseOffline += [] { Engine::Debug::Log("Screens: offline closed"); };
    }
    if (_debugPanel) _debugPanel->SetActive(false);
    Core::Manager::PlayingDataManager::I().SetStage(12);
    // The desktop's test ads: the rectangle beside the clear screen and the rewarded ad of its stop.
    LoomLib::AdManager& ads = LoomLib::AdManager::I();
    ads.SetAdUnitIds({"demo-banner", "demo-rectangle", "demo-interstitial", "demo-rewarded"});
    ads.Setup();
}

void ScreensDemo::OnDestroy() {
    // Removes the handler by the token that Start kept, so the locator does not go on calling it
    // after this scene.
    Core::Service::GameServiceLocator::OnLocatedGameController() -= _locatedToken;
}

void ScreensDemo::Update() {
    _elapsed += Engine::Time::DeltaTime();
    int page = PageAt(_elapsed);
    // Acting only on a change lets a page run its animations; calling ShowPage each frame would
    // hide and restart the screen.
    if (page != _page) ShowPage(page);
}

void ScreensDemo::ShowPage(int page) {
    // Stored before the early return below, so a missing controller gives one log line per page,
    // not one per frame.
    _page = page;
    Engine::Debug::Log(std::string("Screens: page ") + PageName(page));
    auto* out = _outGameController.Get();
    if (!out) return;
    // Tested for every page but 0, so the splash also goes when the gallery starts at a later
    // page.
    if (page != 0 && _splash) _splash->Dismiss(nullptr);
    out->AllHide();
    if (_gameOverController) _gameOverController->Hide();
    if (_debugPanel) _debugPanel->SetActive(false);
    // The same click opens and closes the settings, so it is sent only while they are showing;
    // otherwise it would open them.
    if (auto* title = out->TitleController(); title && title->IsShowSettings()) title->OnClickSettings();
    out->SetStageNo(Core::Manager::PlayingDataManager::I().StageNo());

    const Core::Const::ResultData clear{true, 10};
    switch (page) {
    case 0:
        break;
    case 1:
        out->Title();
        out->ShowSkip();
        if (_progress) {
            _progress->SetSeparate(5);
            // The bar is placed at 0.2 first so that the next call has a start to move from: with
            // five parts, from the first to the third.
            _progress->SetProgressImmediately(0.2f);
            _progress->SetProgress(0.6f);
        }
        break;
    case 2:
        out->Title();
        if (auto* title = out->TitleController()) title->OnClickSettings();
        break;
    case 3:
        // Must be set before Result, which is where the new value can take effect; pages 5 and 6
        // use 0 instead of 1000.
        _daysRequired = 1000;
        out->Result(clear);
        break;
    case 4:
        out->Result({false, 0});
        break;
    case 5:
        _daysRequired = 0;
        out->Result(clear);
        break;
    case 6:
        _daysRequired = 0;
        // As the game flow does before the clear screen: the clear's coins are credited first.
        Core::Data::UserDataHelper::AddHasCoin(clear.ClaimCoin);
        out->Result(clear);
        // Give the scale-ins their time, then press "next": the coins fly into the counter.
        if (auto* screen = out->ClearController())
            Engine::Tween::Tweens::DelayedCall(
                1.2f, [ref = Engine::Ref<Core::Controller::UIClearController>(screen)] {
                    // This runs 1.2 seconds later, when the screen may be gone, hence the test of
                    // the reference instead of a captured raw pointer.
                    if (ref) ref->OnClickNext();
                });
        break;
    case 7:
        // Goes straight to the clear controller, bypassing Result, so that the second argument can
        // be chosen here.
        if (auto* screen = out->ClearController()) screen->Show(clear, false);
        break;
    case 8:
        out->Title();
        out->Offline();
        break;
    case 9:
        out->ShowLoading();
        break;
    case 10:
        if (_gameOverController) _gameOverController->Show();
        break;
    case 11:
        out->Title();
        if (_debugPanel) _debugPanel->SetActive(true);
        break;
    default:
        break;
    }
}

void ScreensDemo::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_outGameController", _outGameController);
    visitor.Field("_gameOverController", _gameOverController);
    visitor.Field("_debugPanel", _debugPanel);
    visitor.Field("_splash", _splash);
    visitor.Field("_progress", _progress);
    visitor.Field("_BackdropScene", _BackdropScene);
    visitor.Field("_Interval", _Interval);
    visitor.Field("_FirstPage", _FirstPage);
}

} // namespace App::Demo
