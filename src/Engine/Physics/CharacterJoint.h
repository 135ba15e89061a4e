/*
 * Holds two angles in degrees and hands them out both publicly and through the protected overrides
 * that replace the base joint's 0.
 */
#pragma once

#include "Engine/Physics/Joint.h"

namespace Engine {

// A ball-and-socket joint with swing and twist limits, for ragdoll limbs.
class CharacterJoint final : public Joint {
public:
    float SwingLimitDegrees() const { return _swingLimit; }
    void SetSwingLimitDegrees(float degrees) { _swingLimit = degrees; }
    float TwistLimitDegrees() const { return _twistLimit; }
    void SetTwistLimitDegrees(float degrees) { _twistLimit = degrees; }

    void Fields(FieldVisitor& visitor) override;

protected:
    float SwingLimit() const override { return _swingLimit; }
    float TwistLimit() const override { return _twistLimit; }

private:
    // A new joint starts limited both ways; a limit of 0 leaves that axis free.
    float _swingLimit = 40.0f;
    float _twistLimit = 20.0f;
};

} // namespace Engine
