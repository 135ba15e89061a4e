#include "Engine/Rx/Timer.h"

#include "Engine/Rx/Scheduler.h"

#include <memory>
#include <utility>

namespace Engine::Rx {

namespace {

Observable<Unit> MakeTimer(float seconds, bool unscaled) {
    return Observable<Unit>::Create([seconds, unscaled](Observer<Unit> observer) {
        // Shared with the handle, so an observer that disposes its subscription while it receives the
        // value is not completed afterwards.
        auto alive = std::make_shared<bool>(true);
        Disposable pending = Scheduler::Schedule(seconds, unscaled, [alive, observer = std::move(observer)] {
            if (!*alive) return;
            observer.OnNext(Unit{});
            if (!*alive) return;
            *alive = false;
            observer.OnCompleted();
        });
        return Disposable::Create([alive, pending] {
            *alive = false;
            pending.Dispose();
        });
    });
}

} // namespace

Observable<Unit> Timer(float seconds) {
    return MakeTimer(seconds, false);
}
Observable<Unit> TimerRealtime(float seconds) {
    return MakeTimer(seconds, true);
}

} // namespace Engine::Rx
