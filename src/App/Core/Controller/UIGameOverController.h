#pragma once

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Tween/Sequence.h"

#include <functional>

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
} // namespace Engine::UI

namespace App::Core::Controller {

// A game-over screen on its own: the background fades in, the title pops in, and a second later
// it hands over to "retry" by itself.
class UIGameOverController : public Engine::Behaviour {
public:
    using DelegateRetry = Engine::Delegate<void()>;

    DelegateRetry DelegateOnRetry;

    void Initialize();
    void Show();
    void Hide();
    void OnClickRetry();
    static Engine::Tween::Sequence ScaleSequence(Engine::UI::RectTransform* rect, float delay,
                                                 std::function<void()> callback);
    float OriginalBgAlpha() const { return _mOriginalBgAlpha; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::UI::Image> _mBgImage;
    Engine::Ref<Engine::UI::RectTransform> _mTitleRect;
    Engine::Ref<Engine::UI::Button> _btnRetry;
    bool _mIsInitialize = false;
    float _mOriginalBgAlpha = 1.0f;
};

} // namespace App::Core::Controller
