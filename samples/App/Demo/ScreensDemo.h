#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace App::Core::Controller {
class OutGameController;
class UIDebugController;
class UIGameOverController;
} // namespace App::Core::Controller

namespace App::Core::View {
class LaunchSplashView;
class UIProgress;
} // namespace App::Core::View

namespace App::Demo {

// Shows each out-game screen in turn over a stage, one every _Interval seconds, so that they can
// be looked at (and screenshot) without playing: splash, title, settings, the result screens, the
// clear screen with and without the roulette, the modals, the game-over screen and the debug
// panel. Logs each page and each hand-over of the screens.
class ScreensDemo : public Engine::Behaviour {
public:
    static constexpr int PageCount = 12;
    // The page shown at a time since the gallery started.
    int PageAt(float seconds) const;
    int CurrentPage() const { return _page; }
    static const char* PageName(int page);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowPage(int page);

    Engine::Ref<Core::Controller::OutGameController> _outGameController;
    Engine::Ref<Core::Controller::UIGameOverController> _gameOverController;
    Engine::Ref<Engine::SceneObject> _debugPanel;
    Engine::Ref<Core::View::LaunchSplashView> _splash;
    Engine::Ref<Core::View::UIProgress> _progress;
    std::string _BackdropScene = "InGame";
    float _Interval = 2.5f;
    int _FirstPage = 0;
    int _page = -1;
    float _elapsed = 0.0f;
    int _daysRequired = 1;
    std::uint64_t _locatedToken = 0;
};

} // namespace App::Demo
