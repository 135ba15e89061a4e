/*
 * Runs one wait for the remote settings and afterwards reads typed values from them. Setup()
 * registers a listener, starts the download and starts a timer routine; listener and timer both
 * lead to EndWait(), where _didLoaded lets only the first one through to DelegateDidLoad. A
 * continuation has to be added before Setup(), as the wait may already end inside that call.
 */
#include "LoomLib/RemoteConfigManager.h"

#include "Engine/Runtime/Routine.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "LoomLib/Helper/ParseHelper.h"
#include "LoomLib/Service/BuildStatusService.h"

#include <chrono>

namespace LoomLib {

INKGUARD_REGISTER_COMPONENT(LoomLib::RemoteConfigManager);

namespace {
using Engine::Services::RemoteSettingsService;

Engine::Routine CallAfterRealSeconds(float seconds, RemoteConfigManager* self) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(seconds));
    // Checked once a frame, so the wait can overrun the limit by up to one frame.
    while (Clock::now() < end)
        co_await Engine::NextFrame{};
    self->FailedFetched();
}
} // namespace

void RemoteConfigManager::Setup() {
    if (_status != kStatus::None) return;
    _status = kStatus::Loading;
    // Registered before Fetch(), so that an update raised during the download call is not missed.
    _listener = RemoteSettingsService::AddRemoteSettingsUpdatedListener([this] { Completed(); });
    RemoteSettingsService::Fetch();
    // Not cancelled by Completed: a limit that comes after the settings finds the wait over.
    StartRoutine(CallAfterRealSeconds(TimeLimitSeconds, this));
    // Settings that are ready already take the same path through the listener; should the event
    // come again, _didLoaded absorbs it.
    if (RemoteSettingsService::IsRemoteSettingsReady()) RemoteSettingsService::RaiseRemoteSettingsUpdated();
}

void RemoteConfigManager::Completed() {
    EndWait();
}

void RemoteConfigManager::FailedFetched() {
    EndWait();
}

void RemoteConfigManager::EndWait() {
    if (_didLoaded) return;
    _didLoaded = true;
    // Taken out before the call, so a continuation that re-enters cannot run twice.
    Engine::Delegate<void()> callbacks = std::move(DelegateDidLoad);
    DelegateDidLoad.Clear();
    callbacks.Invoke();
}

std::string RemoteConfigManager::GetConfigName() const {
    if (Service::BuildStatusService::IsForMovieBuild()) return "development";
    return GetString("config_name", "def");
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& def) const {
    return RemoteSettingsService::GetRemoteSettingsValueAsString(key, def);
}

int RemoteConfigManager::GetInt(const std::string& key, int def) const {
    // The default travels as text and back: with def 7, a missing key yields "7" and then 7, while
    // a stored text that fails to parse also ends as 7.
    return Helper::ParseHelper::TryParseInt(GetString(key, std::to_string(def))).value_or(def);
}

bool RemoteConfigManager::GetBool(const std::string& key, bool def) const {
    return Helper::ParseHelper::TryParseBool(GetString(key, def ? "True" : "False")).value_or(def);
}

void RemoteConfigManager::OnDestroy() {
    // Zero stands for no listener; the exchange resets the id, so a second call removes nothing.
    if (_listener) RemoteSettingsService::RemoveRemoteSettingsUpdatedListener(std::exchange(_listener, 0));
}

} // namespace LoomLib
