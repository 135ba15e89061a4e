#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Tween/Sequence.h"
#include "LoomLib/SingletonBehaviour.h"

#include <functional>
#include <vector>

namespace Engine::UI {
class Image;
}

namespace App::Core::View {

// The launch splash: a bar that fills during start-up, kept across scene loads until the first
// stage is ready; Dismiss fills it, covers the screen with the overlay and removes the splash.
class LaunchSplashView : public LoomLib::SingletonBehaviour<LaunchSplashView> {
public:
    // Calls back once the overlay covers the screen; the splash is gone right after.
    void Dismiss(std::function<void()> callback);
    bool IsDismissing() const { return _dismissing; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::Image> _overlayImg;
    Engine::Ref<Engine::UI::Image> _barImg;
    Engine::Tween::Sequence _seq;
    bool _dismissing = false;
    std::vector<std::function<void()>> _callbacks;
};

} // namespace App::Core::View
