#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Unit.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace App::Game::Presenter {

// The line being drawn. Dispose removes it.
class IDrawLinePresenter : public Engine::IDisposable {
public:
    // One signal when a line has been finished.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ObservableDone() const = 0;
    // One signal per accepted point.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ObservableAddPoint() const = 0;
    // The transform of the line's scene object.
    virtual Engine::Transform* Body() const = 0;
    // At least two points are held.
    virtual bool HasLine() const = 0;
    // A copy of the held points.
    virtual std::vector<Engine::Vector3> GetPath() const = 0;
    // Positions in screen pixels. False when the position may not start a line.
    virtual bool TouchStart(Engine::Vector3 touchPos) = 0;
    virtual bool TouchMove(Engine::Vector3 touchPos) = 0;
    // False when the line was too short and has been discarded.
    virtual bool TouchEnd(Engine::Vector3 touchPos) = 0;
};

} // namespace App::Game::Presenter
