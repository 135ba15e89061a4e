#pragma once

#include <functional>
#include <utility>

namespace Engine {

// Whether a pointer is over a UI element this frame. The UI's event system installs the answer;
// while none is installed, no pointer is over UI. Pointer ids are touch finger ids (the mouse plays
// touch 0).
class PointerOverUi {
public:
    using Hook = std::function<bool(int pointerId)>;

    // Returns the hook it replaces.
    static Hook SetHook(Hook hook) { return std::exchange(Current(), std::move(hook)); }
    static bool IsOverUi(int pointerId) {
        const Hook& hook = Current();
        return hook ? hook(pointerId) : false;
    }

private:
    static Hook& Current() {
        static Hook hook;
        return hook;
    }
};

} // namespace Engine
