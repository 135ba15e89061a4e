#pragma once

#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Unit.h"

namespace App::Game::View::Seam {

// Stands in for the UI button until the engine has one: a component that reports clicks.
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> OnClickAsObservable() const = 0;
};

} // namespace App::Game::View::Seam
