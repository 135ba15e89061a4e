/*
 * Plays a short game-over sequence and asks for a retry through DelegateOnRetry, either by itself
 * after a delay or when the button is clicked. Awake records the background's alpha, which Show
 * then uses as the target of its fade.
 */
#include "App/Core/Controller/UIGameOverController.h"

#include "App/Core/Controller/UIClearController.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/UiTweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "LoomLib/Extensions/BehaviourExtensions.h"

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::UIGameOverController);

namespace App::Core::Controller {

namespace {
constexpr float kFadeSeconds = 1.0f;
constexpr float kHandOverDelay = 1.0f;
} // namespace

void UIGameOverController::Awake() {
    Initialize();
    if (_btnRetry) _btnRetry->OnClick().Subscribe([this] { OnClickRetry(); }).AddTo(this);
}

// Must run before Show sets the alpha to 0, or the fade would end at 0. The flag keeps later calls
// from overwriting the recorded value.
void UIGameOverController::Initialize() {
    if (_mIsInitialize) return;
    if (_mBgImage) _mOriginalBgAlpha = _mBgImage->Alpha();
    _mIsInitialize = true;
}

void UIGameOverController::Show() {
    GetSceneObject()->SetActive(true);
    if (_mBgImage) {
        _mBgImage->SetAlpha(0.0f);
        Engine::Tween::UiTweens::Fade(_mBgImage.Get(), _mOriginalBgAlpha, kFadeSeconds);
    }
    if (_mTitleRect) _mTitleRect->GetTransform()->SetLocalScale(Engine::Vector3(0.0f, 0.0f, 0.0f));
    // The title pops in within 0.25 s, so the hand-over comes at about 1.25 s, after the
    // one-second fade has ended. With no title set, the callback still runs.
    ScaleSequence(_mTitleRect.Get(), 0.0f, [this] {
        LoomLib::Extensions::BehaviourExtensions::CallAfter(this, kHandOverDelay, [this] {
            DelegateOnRetry.Invoke();
            Hide();
        });
    });
}

void UIGameOverController::Hide() {
    GetSceneObject()->SetActive(false);
}

void UIGameOverController::OnClickRetry() {
    DelegateOnRetry.Invoke();
}

// Forwards to the clear screen's version, so a change to the pop-in there affects both screens.
Engine::Tween::Sequence UIGameOverController::ScaleSequence(Engine::UI::RectTransform* rect, float delay,
                                                            std::function<void()> callback) {
    return UIClearController::ScaleSequence(rect, delay, std::move(callback));
}

void UIGameOverController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mBgImage", _mBgImage);
    visitor.Field("_mTitleRect", _mTitleRect);
    visitor.Field("_btnRetry", _btnRetry);
}

} // namespace App::Core::Controller
