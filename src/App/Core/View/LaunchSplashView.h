#pragma once

#include "Engine/Ref.h"
#include "Engine/Tween/Sequence.h"
#include "LoomLib/SingletonBehaviour.h"

#include <functional>

namespace Engine::UI {
class Image;
}

namespace App::Core::View {

// The launch splash: a bar that fills during start-up, kept across scene loads until the first
// stage is ready; Dismiss fills it, covers the screen with the overlay and removes the splash.
class LaunchSplashView : public LoomLib::SingletonBehaviour<LaunchSplashView> {
public:
    void Dismiss(std::function<void()> callback);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::Image> _overlayImg;
    Engine::Ref<Engine::UI::Image> _barImg;
    Engine::Tween::Sequence _seq;
    bool _dismissing = false;
};

} // namespace App::Core::View
