/*
 * Turns the polled state of the first touch into began, moved, end and flick events. The touch's
 * phase picks a step on each frame, and the stored status decides whether that step may publish
 * anything, so moves and ends appear only after a start. The start position is kept until release,
 * when it is compared with the end position to find a flick.
 */
#include "LoomLib/View/UserInput.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/PointerOverUi.h"

#include <cmath>

namespace LoomLib::View {

using Const::FlickData;
using Const::FlickStatus;
using Const::TouchData;

namespace {
// A release this far from the start on either axis, in pixels, is also a flick.
constexpr float kFlickThreshold = 1.0f;
} // namespace

void UserInput::TouchDetect() {
    if (Engine::Input::TouchCount() == 0) {
        // A touch that vanished without an ended phase ends silently.
        _mTouchStatus = kTouchStatus::None;
        return;
    }
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    const bool onUI = Engine::PointerOverUi::IsOverUi(touch.fingerId);
    _mPosTouchCurrent = Engine::Vector3(touch.position.x, touch.position.y, 0.0f);
    switch (touch.phase) {
    case Engine::TouchPhase::Began:
        PointerDownStep(onUI);
        break;
    case Engine::TouchPhase::Ended:
        PointerUpStep(onUI);
        break;
    case Engine::TouchPhase::Moved:
    // A resting touch publishes a move on each frame, even with an unchanged position. A cancelled
    // one does so too, and its status is cleared when no touch is left.
    case Engine::TouchPhase::Stationary:
    case Engine::TouchPhase::Canceled:
        OrdinaryStep(onUI);
        break;
    }
}

void UserInput::PointerDownStep(bool onUI) {
    // A second began phase directly after the first counts as a move, so the start position is
    // kept.
    if (_mTouchStatus == kTouchStatus::Began) {
        OrdinaryStep(onUI);
        return;
    }
    // From Moved this restarts: a new start, and no end for the earlier touch.
    _mPosTouchBegan = _mPosTouchCurrent;
    TouchStart(_mPosTouchBegan, onUI);
    _mTouchStatus = kTouchStatus::Began;
}

void UserInput::PointerUpStep(bool onUI) {
    if (_mTouchStatus == kTouchStatus::Began || _mTouchStatus == kTouchStatus::Moved)
        EndStep(onUI);
    else
        OrdinaryStep(onUI);
}

void UserInput::OrdinaryStep(bool onUI) {
    // Without a start there is nothing to move, which also makes an ended phase that arrives alone
    // go unpublished.
    if (_mTouchStatus != kTouchStatus::Began && _mTouchStatus != kTouchStatus::Moved) return;
    TouchMove(_mPosTouchCurrent, onUI);
    _mTouchStatus = kTouchStatus::Moved;
}

void UserInput::EndStep(bool onUI) {
    // The end goes out before the flick, so listeners see the touch close first.
    TouchEnd(_mPosTouchCurrent, onUI);
    const float dx = _mPosTouchCurrent.x - _mPosTouchBegan.x;
    const float dy = _mPosTouchCurrent.y - _mPosTouchBegan.y;
    // A start at (100,100) and a release at (103,98) give dx 3 and dy -2, a flick to the right. A
    // release at (101,101) gives none, as 1 is not above the threshold.
    if (std::fabs(dx) > kFlickThreshold || std::fabs(dy) > kFlickThreshold) {
        // Ties go to the vertical axis.
        if (std::fabs(dx) > std::fabs(dy))
            Flick(dx >= 0.0f ? FlickStatus::Right : FlickStatus::Left, onUI);
        else
            Flick(dy < 0.0f ? FlickStatus::Down : FlickStatus::Up, onUI);
    }
    _mTouchStatus = kTouchStatus::None;
}

void UserInput::TouchStart(Engine::Vector3 pos, bool onUI) {
    _mTouchBeganSubject.OnNext(TouchData(pos, onUI));
}
void UserInput::TouchMove(Engine::Vector3 pos, bool onUI) {
    _mTouchMovedSubject.OnNext(TouchData(pos, onUI));
}
void UserInput::TouchEnd(Engine::Vector3 pos, bool onUI) {
    _mTouchEndSubject.OnNext(TouchData(pos, onUI));
}
void UserInput::Flick(FlickStatus flickStatus, bool onUI) {
    _mFlickSubject.OnNext(FlickData(flickStatus, onUI));
}

} // namespace LoomLib::View

INKGUARD_REGISTER_COMPONENT(LoomLib::View::UserInput);
