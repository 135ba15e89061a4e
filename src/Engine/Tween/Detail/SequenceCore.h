#pragma once

#include "Engine/Tween/Detail/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine::Tween::Detail {

// A timeline of tweens and callbacks. Placed tweens are started, moved and completed only by the
// sequence; a placed tween with a delay starts that much after its place. Going forward the items
// run in the order they were added, going back (the return leg of a to-and-fro loop) in reverse.
// A callback runs whenever the timeline passes its time, in either direction; a restarting loop
// puts every tween back to its start first and runs the callbacks at time 0 again.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // False, with a log line, when the sequence can no longer be edited (it has started, been killed
    // or been placed in another sequence) or `tween` cannot be placed (already started, killed or
    // placed). Endless loops of a placed tween become a single loop.
    bool Place(const std::shared_ptr<TweenCore>& tween, double at);
    bool PlaceCallback(std::function<void()> callback, double at);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);

    double Length() const { return _length; }
    double LastStart() const { return _lastStart; }

    double LoopDuration() const override { return _length; }
    void Render(double from, double to, bool callbacks) override;
    void Release() override;

protected:
    void KillChildren(bool notify) override;

private:
    struct Item {
        std::shared_ptr<TweenCore> tween; // or else a callback
        std::function<void()> callback;
        double start = 0.0;
    };

    bool CanEdit(const char* operation) const;
    double Eased(double local) const;
    void PlayLoop(int loop, double from, double to, bool callbacks);
    void Goto(double from, double to, bool callbacks);
    void Step(Item& item, double from, double to, bool forward, bool callbacks);
    void RewindChildren();
    void FinishChildren();

    std::vector<Item> _items;
    double _length = 0.0;
    double _lastStart = 0.0;
};

} // namespace Engine::Tween::Detail
