#include "App/Core/View/LaunchSplashView.h"

#include "Engine/ComponentRegistry.h"
#include "Engine/FieldVisitor.h"
#include "Engine/SceneManager.h"
#include "Engine/SceneObject.h"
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
    // A second call while the cover runs would call back twice and destroy the splash twice.
    if (_dismissing) return;
    _dismissing = true;
    _seq.Kill();
    _barImg->SetFillAmount(1.0f);
    Engine::SceneManager::MoveGameObjectToScene(GetSceneObject(), Engine::SceneManager::GetActiveScene());
    Engine::Ref<Engine::SceneObject> object(GetSceneObject());
    auto done = [object, callback = std::move(callback)] {
        if (callback) callback();
        if (object) Engine::Object::Destroy(object.Get());
    };
    if (!_overlayImg) {
        done();
        return;
    }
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
