#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rx/Subject.h"
#include "Engine/Scene/Behaviour.h"
#include "LoomLib/Const/FlickData.h"
#include "LoomLib/Const/TouchData.h"
#include "LoomLib/View/IUserInput.h"

#include <array>
#include <cstdint>

namespace LoomLib::View {

// Polls the first touch once per frame and publishes began, moved and end events, and a flick when
// a touch ends more than a pixel away from where it began (no time limit, no minimum speed). Further
// touches are ignored. The desktop's mouse arrives as touch 0, so touches are the only source.
// Subscribers run inside the poll, before the frame's status is stored.
class UserInput : public Engine::Behaviour, public IUserInput {
public:
    enum class kTouchStatus : std::int32_t { None = 0, Began = 1, Moved = 2, End = 3 };

    Engine::Rx::Observable<Const::TouchData> OnTouchBegan() const override {
        return _mTouchBeganSubject.AsObservable();
    }
    Engine::Rx::Observable<Const::TouchData> OnTouchMoved() const override {
        return _mTouchMovedSubject.AsObservable();
    }
    Engine::Rx::Observable<Const::TouchData> OnTouchEnd() const override {
        return _mTouchEndSubject.AsObservable();
    }
    Engine::Rx::Observable<Const::FlickData> OnFlick() const override {
        return _mFlickSubject.AsObservable();
    }

    void Update() override { TouchDetect(); }
    // The per-frame poll.
    void TouchDetect();

private:
    void PointerDownStep(bool onUI);
    void PointerUpStep(bool onUI);
    void OrdinaryStep(bool onUI);
    void EndStep(bool onUI);

    void TouchStart(Engine::Vector3 pos, bool onUI);
    void TouchMove(Engine::Vector3 pos, bool onUI);
    void TouchEnd(Engine::Vector3 pos, bool onUI);
    void Flick(Const::FlickStatus flickStatus, bool onUI);

    Engine::Rx::Subject<Const::TouchData> _mTouchBeganSubject;
    Engine::Rx::Subject<Const::TouchData> _mTouchMovedSubject;
    Engine::Rx::Subject<Const::TouchData> _mTouchEndSubject;
    Engine::Rx::Subject<Const::FlickData> _mFlickSubject;
    kTouchStatus _mTouchStatus = kTouchStatus::None;
    Engine::Vector3 _mPosTouchBegan;
    Engine::Vector3 _mPosTouchCurrent;
};

} // namespace LoomLib::View

template <> struct Engine::EnumTraits<LoomLib::View::UserInput::kTouchStatus> {
    static constexpr std::array<EnumEntry, 4> Entries{{{0, "None"}, {1, "Began"}, {2, "Moved"}, {3, "End"}}};
};
