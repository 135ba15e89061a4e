#pragma once

#include "Engine/Scene/Behaviour.h"
#include "LoomLib/HapTicWithDuration.h"

namespace Engine {
class Transform;
}

namespace LoomLib {

// Requests a feedback each time an interval has passed, while playing and while the vibration
// switch is on.
class HapTicWithInterval : public Engine::Behaviour {
public:
    using kType = HapTicWithDuration::kType;

    // Made whatever the switch says; the switch is asked each frame.
    static HapTicWithInterval* Create(kType type, float interval, Engine::Transform* parent, bool autoPlay);

    void Resume() { _mIsPlay = true; }
    // Keeps the elapsed time, so Resume carries on from it.
    void Pause() { _mIsPlay = false; }
    void Restart();
    // Removes the component's object.
    void Dispose();

    // An undeclared value leaves the feedback as it was.
    void SetType(kType type);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Update() override;

private:
    bool _mIsPlay = false;
    float _mElapsedTime = 0.0f;
    float _mInterval = 0.0f;
    HapTicWithDuration::HapticCallback _mHapticCallback = nullptr;
};

} // namespace LoomLib
