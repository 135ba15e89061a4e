/*
 * Shakes a transform's local position through the tween library and hands back the sequence that
 * plays it. The two float versions only choose the axes; the vector version builds the shake, puts
 * the callback after it and links both to the transform's life.
 */
#include "LoomLib/Helper/ShakeHelper.h"

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace LoomLib::Helper {

Engine::Tween::Sequence ShakeHelper::Execute(Engine::Transform* t, float strong,
                                             std::function<void()> callback) {
    return Execute(t, Engine::Vector3(strong, strong, 0.0f), std::move(callback));
}

Engine::Tween::Sequence ShakeHelper::ExecuteFixY(Engine::Transform* t, float strong,
                                                 std::function<void()> callback) {
    return Execute(t, Engine::Vector3(strong, 0.0f, strong), std::move(callback));
}

Engine::Tween::Sequence ShakeHelper::Execute(Engine::Transform* t, Engine::Vector3 strong,
                                             std::function<void()> callback) {
    // Without a transform the sequence is empty and the callback is dropped without running.
    if (!t) return {};
    // The lambdas run after this call has returned, so they hold a Ref that can tell whether the
    // transform still exists, not the raw pointer.
    Engine::Ref<Engine::Transform> target(t);
    auto alive = [target] { return static_cast<bool>(target); };
    using Engine::Tween::Tweens;
    auto shake = Tweens::Shake([target] { return target->LocalPosition(); },
                               [target](Engine::Vector3 v) { target->SetLocalPosition(v); }, Duration, strong,
                               Vibrato, Randomness)
                     .SetLink(alive);
    auto sequence = Tweens::Sequence();
    sequence.Append(shake);
    // Calling an empty std::function throws, so none is appended.
    if (callback) sequence.AppendCallback(std::move(callback));
    sequence.SetLink(alive);
    return sequence;
}

} // namespace LoomLib::Helper
