/*
 * Runs the launch bar and its removal. Start fills the bar over five seconds; the first Dismiss
 * cuts that short, snaps the bar to full and fades the overlay in, after which the object is
 * destroyed and the waiting callbacks run. Callers share one list, so a Dismiss during the cover
 * joins it instead of starting a second fade.
 */
#include "App/Core/View/LaunchSplashView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/Tween/UiTweens.h"
#include "Engine/UI/Image.h"

INKGUARD_REGISTER_COMPONENT(App::Core::View::LaunchSplashView);

namespace App::Core::View {

namespace {
constexpr float kFillSeconds = 5.0f;
constexpr float kCoverSeconds = 0.3f;
} // namespace

void LaunchSplashView::Start() {
    if (!_barImg) return;
    _barImg->SetFillAmount(0.0f);
    _seq = Engine::Tween::Tweens::Sequence();
    _seq.Append(Engine::Tween::UiTweens::FillAmount(_barImg.Get(), 1.0f, kFillSeconds));
}

void LaunchSplashView::Dismiss(std::function<void()> callback) {
    if (!_barImg) {
        if (callback) callback();
        return;
    }
    if (callback) _callbacks.push_back(std::move(callback));
    // A second call while the cover runs waits for the same cover.
    if (_dismissing) return;
    _dismissing = true;
    _seq.Kill();
    _barImg->SetFillAmount(1.0f);
    Engine::SceneManager::MoveGameObjectToScene(GetSceneObject(), Engine::SceneManager::GetActiveScene());
    Engine::Ref<LaunchSplashView> self(this);
    auto done = [self] {
        // The component may be gone when the fade ends; the handle then tests empty and no
        // callback runs.
        if (!self) return;
        // Taken out of the component first, so the loop runs on a local list that neither the
        // destruction nor a Dismiss made from a callback can change.
        auto callbacks = std::move(self->_callbacks);
        Engine::Object::Destroy(self->GetSceneObject());
        for (auto& cb : callbacks)
            cb();
    };
    if (!_overlayImg) {
        done();
        return;
    }
    // Only the alpha changes, so the overlay keeps its own tint.
    Engine::Color to = _overlayImg->GetColor();
    to.a = 1.0f;
    Engine::Tween::UiTweens::ColorTo(_overlayImg.Get(), to, kCoverSeconds).OnComplete(std::move(done));
}

void LaunchSplashView::OnDestroy() {
    _seq.Kill();
}

void LaunchSplashView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_overlayImg", _overlayImg);
    visitor.Field("_barImg", _barImg);
}

} // namespace App::Core::View
