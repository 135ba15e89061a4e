#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Unit.h"

#include <vector>

namespace LoomLib::View {

// A 2D body moved along waypoints.
class IMover2D {
public:
    virtual ~IMover2D() = default;
    // One value when the end of the waypoints is reached.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnReached() const = 0;
    virtual void SetPositions(const std::vector<Engine::Vector2>& positions) = 0;
    virtual void RecalculatePositionIndex() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Restart() = 0;
};

} // namespace LoomLib::View
