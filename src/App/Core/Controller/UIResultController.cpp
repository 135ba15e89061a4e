/*
 * Drives the result screen from one Show call to its own closing. Show stores the result, picks
 * the title sprite and fires the matching animation trigger; the animation later raises
 * DidShow_FrameEvent, which starts the timer for Next. Next reads the stored result to choose the
 * delegate and then hides the screen.
 */
#include "App/Core/Controller/UIResultController.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/AnimationEventRegistry.h"
#include "Engine/Rendering/Animator.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "LoomLib/Extensions/BehaviourExtensions.h"

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::UIResultController);
INKGUARD_REGISTER_ANIMATION_EVENT(App::Core::Controller::UIResultController, DidShow_FrameEvent);

namespace App::Core::Controller {

namespace {
constexpr float kNextDelay = 0.5f;
}

void UIResultController::Show(Const::ResultData resultData) {
    // Kept because Next runs long after this call has returned and still has to know which way to
    // go.
    _resultData = resultData;
    GetSceneObject()->SetActive(true);
    if (_titleImage) {
        _titleImage->SetSprite(resultData.IsClear ? _TitleClearSprite : _TitleFailedSprite);
        _titleImage->SetNativeSize();
    }
    if (_animator) {
        // Both triggers are cleared first, so one left over from an earlier Show can't play the
        // wrong animation beside the new one.
        _animator->ResetTrigger("ShowClear");
        _animator->ResetTrigger("ShowFailed");
        _animator->SetTrigger(resultData.IsClear ? "ShowClear" : "ShowFailed");
    }
}

void UIResultController::DidShow_FrameEvent() {
    DelegateOnShown.Invoke();
    LoomLib::Extensions::BehaviourExtensions::CallAfter(this, kNextDelay, [this] { Next(); });
}

void UIResultController::Next() {
    // Publishes the redraw request before either delegate runs, so coin views are told to refresh
    // before the game moves on.
    Manager::PlayingDataManager::I().RedrawCoinText(false);
    if (_resultData.IsClear)
        DelegateOnNext.Invoke();
    else
        DelegateOnRetry.Invoke();
    // Comes after the delegate, so handlers run while this screen is still active.
    Hide();
}

void UIResultController::Hide() {
    if (_animator) _animator->SetTrigger("Hide");
    GetSceneObject()->SetActive(false);
}

void UIResultController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_animator", _animator);
    visitor.Field("_titleImage", _titleImage);
    visitor.Field("_TitleClearSprite", _TitleClearSprite);
    visitor.Field("_TitleFailedSprite", _TitleFailedSprite);
}

} // namespace App::Core::Controller
