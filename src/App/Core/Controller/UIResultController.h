#pragma once

#include "App/Core/Const/DelegateDefine.h"
#include "App/Core/Const/ResultData.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>

namespace Engine {
class Animator;
}
namespace Engine::UI {
class Image;
class Sprite;
} // namespace Engine::UI

namespace App::Core::Controller {

// The plain result screen: shows "clear" or "failed", and 0.5 s after its show animation ends
// goes on by itself (next stage after a clear, retry after a failure).
class UIResultController : public Engine::Behaviour {
public:
    using DelegateResult = Engine::Delegate<void()>;

    DelegateResult DelegateOnNext;
    DelegateResult DelegateOnRetry;
    Const::DelegateDefine::Delegate DelegateOnShown;

    void Show(Const::ResultData resultData);
    void Hide();
    void Next();
    // Raised by the show animations once the screen has appeared.
    void DidShow_FrameEvent();

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::UI::Image> _titleImage;
    std::shared_ptr<Engine::UI::Sprite> _TitleClearSprite;
    std::shared_ptr<Engine::UI::Sprite> _TitleFailedSprite;
    Const::ResultData _resultData;
};

} // namespace App::Core::Controller
