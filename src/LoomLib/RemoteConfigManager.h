#pragma once

#include "Engine/Core/Delegate.h"
#include "LoomLib/SingletonBehaviour.h"

#include <cstdint>
#include <string>

namespace LoomLib {

// Waits, for at most TimeLimitSeconds, for the game-analytics service's remote settings and
// names the config sheet to download. The boot chain adds its continuation to DelegateDidLoad and
// calls Setup(); the continuation runs exactly once, when the settings arrive or when the time
// limit passes, whichever is first.
class RemoteConfigManager : public SingletonBehaviour<RemoteConfigManager> {
public:
    enum class kStatus : std::int32_t { None = 0, Loading = 1 };

    // Wall-clock seconds: the settings come over the real network, also under the simulated clock.
    static constexpr float TimeLimitSeconds = 5.0f;

    // Invoked once when the wait ends, then cleared.
    Engine::Delegate<void()> DelegateDidLoad;

    bool DidLoaded() const { return _didLoaded; }
    kStatus Status() const { return _status; }

    // Starts the wait (and the service's download); a second call does nothing.
    void Setup() override;
    // The settings arrived.
    void Completed();
    // The time limit passed.
    void FailedFetched();

    // "development" in a development build, else the setting "config_name" (default "def").
    std::string GetConfigName() const;
    std::string GetString(const std::string& key, const std::string& def) const;
    int GetInt(const std::string& key, int def) const;
    bool GetBool(const std::string& key, bool def) const;

    void OnDestroy() override;

private:
    void EndWait();

    kStatus _status = kStatus::None;
    bool _didLoaded = false;
    std::uint64_t _listener = 0;
};

} // namespace LoomLib
