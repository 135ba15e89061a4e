#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Scene/Behaviour.h"

#include <array>
#include <cstdint>

namespace Engine {
class Transform;
}

namespace LoomLib {

// Requests a feedback every frame until a duration has passed, then removes its own object.
class HapTicWithDuration : public Engine::Behaviour {
public:
    enum class kType : std::int32_t {
        Success = 0,
        Warning = 1,
        Error = 2,
        Light = 3,
        Medium = 4,
        Heavy = 5,
        Selection = 6,
    };
    using HapticCallback = void (*)();

    // Nothing is made while the vibration switch is off; the switch is not asked again afterwards.
    // Returns the new component, or nullptr.
    static HapTicWithDuration* Create(kType type, float duration, Engine::Transform* parent);

    // The feedback of a type, straight to the haptic bridge (no switch); nullptr for an undeclared
    // value.
    static HapticCallback CallbackFor(kType type);

    // An undeclared value leaves the feedback as it was.
    void SetType(kType type);
    void SetTargetDuration(float duration) { _mTargetDuration = duration; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Update() override;

private:
    kType _mType = kType::Success;
    float _mElapsedTime = 0.0f;
    float _mTargetDuration = 0.0f;
    HapticCallback _mHapticCallback = nullptr;
};

} // namespace LoomLib

template <> struct Engine::EnumTraits<LoomLib::HapTicWithDuration::kType> {
    static constexpr std::array<EnumEntry, 7> Entries{{{0, "Success"},
                                                       {1, "Warning"},
                                                       {2, "Error"},
                                                       {3, "Light"},
                                                       {4, "Medium"},
                                                       {5, "Heavy"},
                                                       {6, "Selection"}}};
};
