/*
 * Fades a cover image in and out by tweening one float property of its material. TransitionIn()
 * and TransitionOut() are the same Run() in opposite directions, differing only in whether the
 * cover is hidden at the end. Overlapping runs write the same property, so a caller should wait
 * for one callback before starting the next transition.
 */
#include "LoomLib/SceneTransitionsController.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Image.h"

#include <cmath>
#include <string>

INKGUARD_REGISTER_COMPONENT(LoomLib::SceneTransitionsController);

namespace LoomLib {

void SceneTransitionsController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mCoverImage", _mCoverImage);
    visitor.Field("_Materials", _Materials);
}

Engine::UI::Image* SceneTransitionsController::CoverImage() const {
    return _mCoverImage.Get();
}

void SceneTransitionsController::SetCoverImage(Engine::UI::Image* image) {
    _mCoverImage = image;
}

void SceneTransitionsController::SetType(kType type) {
    const auto index = static_cast<std::int32_t>(type);
    // The type is an index into _Materials, which is content and may be shorter than the enum:
    // with one entry, type 1 is refused. An empty slot counts as missing too.
    if (index < 0 || static_cast<std::size_t>(index) >= _Materials.size() || !_Materials[index]) {
        Engine::Debug::LogError("SceneTransitionsController on " + Name() + ": no material for type " +
                                std::to_string(index));
        return;
    }
    if (Engine::UI::Image* cover = _mCoverImage.Get()) cover->SetSharedMaterial(_Materials[index]);
}

void SceneTransitionsController::PrepareTransitionIn() {
    ShowCover(true);
    // The same value TransitionIn() starts from, so the cover does not jump when the transition
    // follows.
    WriteThreshold(1.0f);
}

void SceneTransitionsController::TransitionIn(float duration, std::function<void()> callback) {
    Run(1.0f, 0.0f, duration, true, std::move(callback));
}

void SceneTransitionsController::TransitionOut(float duration, std::function<void()> callback) {
    Run(0.0f, 1.0f, duration, false, std::move(callback));
}

void SceneTransitionsController::Disable() {
    ShowCover(false);
}

float SceneTransitionsController::Threshold() const {
    const Engine::UI::Image* cover = _mCoverImage.Get();
    const auto& material = cover ? cover->SharedMaterial() : nullptr;
    return material ? material->GetFloat(ThresholdProperty, 0.0f) : 0.0f;
}

void SceneTransitionsController::Run(float from, float to, float duration, bool hideAtEnd,
                                     std::function<void()> callback) {
    ShowCover(true);
    // The first frame already shows the start, before the tween's first step.
    WriteThreshold(from);
    // NaN, infinite and negative durations all become 0. NaN needs the isfinite test, because it
    // would pass the comparison with zero.
    if (!std::isfinite(duration) || duration < 0.0f) duration = 0.0f;
    // The tween can outlive this object, so its lambdas hold a Ref and test it before use instead
    // of capturing this.
    Engine::Ref<SceneTransitionsController> self(this);
    Engine::Tween::Tweens::To([from] { return from; },
                              [self](float value) {
                                  if (self) self->WriteThreshold(value);
                              },
                              to, duration)
        .SetLink(std::function<bool()>([self] { return static_cast<bool>(self); }))
        .OnComplete([self, hideAtEnd, callback = std::move(callback)] {
            // Hidden before the callback runs, so a callback that starts another transition does
            // not have its cover switched off afterwards.
            if (hideAtEnd && self) self->ShowCover(false);
            // An empty callback is allowed; calling an empty std::function would throw.
            if (callback) callback();
        });
}

void SceneTransitionsController::WriteThreshold(float value) {
    Engine::UI::Image* cover = _mCoverImage.Get();
    if (!cover) return;
    if (auto material = cover->Material()) material->SetFloat(ThresholdProperty, value);
}

void SceneTransitionsController::ShowCover(bool shown) {
    Engine::UI::Image* cover = _mCoverImage.Get();
    if (!cover) {
        Engine::Debug::LogError("SceneTransitionsController on " + Name() + ": no cover image");
        return;
    }
    // Switches the image's whole scene object, so whatever else sits on that object appears and
    // disappears with the cover.
    cover->GetSceneObject()->SetActive(shown);
}

} // namespace LoomLib
