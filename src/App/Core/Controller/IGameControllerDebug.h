#pragma once

#include <cstdint>

namespace App::Core::Controller {

// The game flow's jumps for the debug panel: no transitions, no ads, no analytics.
class IGameControllerDebug {
public:
    virtual ~IGameControllerDebug() = default;
    virtual void PlayPrevStage_Debug() = 0;
    virtual void PlayNextStage_Debug() = 0;
    virtual void PlayStage_Debug(std::int32_t stageNo) = 0;
    virtual void Retry_Debug() = 0;
};

} // namespace App::Core::Controller
