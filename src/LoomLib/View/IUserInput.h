/*
 * Offers touches and flicks as event streams, so listeners need not know how they are detected.
 */
#pragma once

#include "Engine/Rx/Observable.h"

namespace LoomLib::Const {
// Declarations are enough for the return types below; subscribers need the full definitions.
struct FlickData;
struct TouchData;
} // namespace LoomLib::Const

namespace LoomLib::View {

// The followed pointer's touches and flicks.
class IUserInput {
public:
    virtual ~IUserInput() = default;
    virtual Engine::Rx::Observable<Const::TouchData> OnTouchBegan() const = 0;
    virtual Engine::Rx::Observable<Const::TouchData> OnTouchMoved() const = 0;
    virtual Engine::Rx::Observable<Const::TouchData> OnTouchEnd() const = 0;
    virtual Engine::Rx::Observable<Const::FlickData> OnFlick() const = 0;
};

} // namespace LoomLib::View
