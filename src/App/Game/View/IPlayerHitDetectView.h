/*
 * Offers hits and exits as two separate streams of the same data type, so a subscriber can follow
 * either one alone.
 */
#pragma once

#include "App/Game/Const/CollisionHitData.h"
#include "Engine/Rx/Observable.h"

namespace App::Game::View {

// The player's contacts as streams.
class IPlayerHitDetectView {
public:
    virtual ~IPlayerHitDetectView() = default;
    virtual Engine::Rx::Observable<Const::CollisionHitData> ObservableOnHit() const = 0;
    virtual Engine::Rx::Observable<Const::CollisionHitData> ObservableOnExit() const = 0;
};

} // namespace App::Game::View
