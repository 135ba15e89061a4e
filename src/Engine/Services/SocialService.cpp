/*
 * Keeps the SDK's state in one function-local static that the methods share. Init queues its
 * callback and posts the completion to Runtime; that step marks the service ready, runs the queue
 * and logs the activation. LogAppEvent writes to AnalyticsLog only while the service is
 * initialized and automatic logging is on.
 */
#include "Engine/Services/SocialService.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Services/AnalyticsLog.h"

namespace Engine::Services {

namespace {

struct State {
    bool initialized = false;
    bool initializing = false;
    bool autoLog = true;
    std::vector<std::string> options;
    int country = 0;
    int state = 0;
    int dropped = 0;
    std::vector<std::function<void()>> waiting;
    // Outlives Reset, which raises it so that a completion posted earlier can tell it is stale.
    std::uint64_t generation = 0;
};

State& S() {
    static State state;
    return state;
}

std::string JoinedOptions() {
    std::string joined;
    // Options "A" and "B" give "A,B"; no options give an empty string.
    for (const auto& option : S().options)
        joined += (joined.empty() ? "" : ",") + option;
    return joined;
}

} // namespace

bool SocialService::IsInitialized() {
    return S().initialized;
}

void SocialService::Init(std::function<void()> onInitialized) {
    State& s = S();
    if (s.initialized) {
        if (onInitialized) onInitialized();
        return;
    }
    // Queued before the initializing check, so a second caller during startup still gets its
    // callback.
    if (onInitialized) s.waiting.push_back(std::move(onInitialized));
    if (s.initializing) return;
    s.initializing = true;
    std::uint64_t generation = s.generation;
    Runtime::Post([generation] {
        State& now = S();
        // If Init captured 0 and Reset then made it 1, this completion must not touch the new
        // state.
        if (now.generation != generation) return;
        now.initializing = false;
        now.initialized = true;
        // Moved to a local because a callback may call Init or Reset, which must not change the
        // list being walked.
        auto waiting = std::move(now.waiting);
        now.waiting.clear();
        for (auto& callback : waiting)
            callback();
        // Logged after the callbacks, so options or a logging switch they set already apply to it.
        LogAppEvent("activate_app");
    });
}

void SocialService::SetAutoLogAppEventsEnabled(bool enabled) {
    S().autoLog = enabled;
}
bool SocialService::IsAutoLogAppEventsEnabled() {
    return S().autoLog;
}
void SocialService::SetDataProcessingOptions(std::vector<std::string> options, int country, int state) {
    S().options = std::move(options);
    S().country = country;
    S().state = state;
}
// The reference points into the shared state, so a later set or Reset changes what it shows.
const std::vector<std::string>& SocialService::DataProcessingOptions() {
    return S().options;
}
int SocialService::DataProcessingCountry() {
    return S().country;
}
int SocialService::DataProcessingState() {
    return S().state;
}

void SocialService::LogAppEvent(std::string_view name) {
    if (!S().initialized || !S().autoLog) {
        ++S().dropped;
        return;
    }
    AnalyticsLog::Record("social", "app_event",
                         {{"name", std::string(name)}, {"data_processing_options", JoinedOptions()}});
}

int SocialService::DroppedCount() {
    return S().dropped;
}
void SocialService::Reset() {
    // Read before the assignment below wipes it.
    std::uint64_t generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
}

} // namespace Engine::Services
