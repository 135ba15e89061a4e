#pragma once

#include "Engine/Rx/Observable.h"
#include "Engine/Rx/ReactiveProperty.h"
#include "HapticPlugin/ImpactFeedback.h"
#include "HapticPlugin/NotificationFeedback.h"
#include "LoomLib/Singleton.h"

namespace LoomLib::Helper {

// The game's vibration service: the user's switch (kept in the store) and one call per pattern.
// Every pattern does nothing while the switch is off.
class VibeHelper : public LoomLib::Singleton<VibeHelper> {
public:
    // The switch: its current value to a new subscriber, then every change.
    Engine::Rx::Observable<bool> ObservableEnable() const { return _enable.AsObservable(); }

    static bool GetEnable();
    // Changes the switch for this run only.
    static void SetEnable(bool flg);
    // Flips the switch; subscribers hear the new value before it is stored.
    static void Toggle();

    static void Heavy();
    static void Midium();
    static void Light();
    static void Success();
    static void Warning();
    static void Error();
    static void Selection();

protected:
    VibeHelper();

private:
    friend class LoomLib::Singleton<VibeHelper>;

    static void _Impact(HapticPlugin::ImpactFeedback feedback);
    static void _Notification(HapticPlugin::NotificationFeedback feedback);
    static void _Selection();

    Engine::Rx::ReactiveProperty<bool> _enable;
};

} // namespace LoomLib::Helper
