#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Tween/Ease.h"
#include "LoomLib/IgnoreTransformAxis.h"
#include "LoomLib/TransformData.h"

#include <functional>
#include <vector>

namespace LoomLib {

// Switches its object between stored poses, at once or tweened.
class MultipleTransform : public Engine::Behaviour {
public:
    using Callback = std::function<void()>;

    void SetEase(Engine::Tween::Ease ease);
    Engine::Tween::Ease GetEase() const { return _mEase; }
    int Count() const { return static_cast<int>(_mListTransformData.size()); }
    Engine::Vector3 GetLocalPosition(int index) const;
    // The pose's angles, with the ignored axes kept as the object has them now.
    Engine::Vector3 GetLocalAngles(int index) const;
    Engine::Vector3 GetLocalScale(int index) const;
    // Entry `index` becomes the pose of `t`; the list grows when needed.
    void SetTransform(int index, const Engine::Transform* t);

    // With n past the end the callback runs at once and nothing moves.
    void Move(int n, float duration, Callback callback = {});
    void Rotation(int n, float duration, Callback callback = {});
    void Scale(int n, float duration, Callback callback = {});
    void All(int n, float duration, Callback callback = {});
    void MoveImmediately(int n);
    void RotationImmediately(int n);
    void ScaleImmediately(int n);
    void AllImmediately(int n);

    IgnoreTransformAxis IgnoreAngle;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    std::vector<TransformData> _mListTransformData;
    Engine::Tween::Ease _mEase = Engine::Tween::Ease::OutQuad;
    bool _mAlreadySetEase = false;
};

} // namespace LoomLib
