/*
 * Builds the parameter list of a custom analytics event, from one pair or from parallel lists, and
 * passes it to the engine's service.
 */
#include "LoomLib/Helper/EngineAnalyticsHelper.h"

#include "Engine/Services/EngineAnalyticsService.h"

#include <algorithm>

namespace LoomLib::Helper {

using Engine::Services::AnalyticsField;
using Engine::Services::EngineAnalyticsService;

void EngineAnalyticsHelper::SendEvent(std::string_view name, std::string_view key, std::string_view value) {
    std::vector<AnalyticsField> parameters;
    // An empty key or value drops the pair, but the event is still sent, without parameters.
    if (!key.empty() && !value.empty()) parameters.push_back({std::string(key), std::string(value)});
    EngineAnalyticsService::CustomEvent(name, std::move(parameters));
}

// The keys set the length, so surplus values are ignored.
void EngineAnalyticsHelper::SendEvent(std::string_view name, const std::vector<std::string>& keys,
                                      const std::vector<std::string>& values) {
    std::vector<AnalyticsField> parameters;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Fewer values than keys would read past the list; the missing ones count as empty.
        std::string value = i < values.size() ? values[i] : std::string();
        // A repeated key keeps its first position and takes the latest value: keys a, b, a with
        // values 1, 2, 3 send a=3, b=2.
        auto same = std::find_if(parameters.begin(), parameters.end(),
                                 [&](const AnalyticsField& f) { return f.key == keys[i]; });
        if (same != parameters.end())
            same->value = std::move(value);
        else
            parameters.push_back({keys[i], std::move(value)});
    }
    EngineAnalyticsService::CustomEvent(name, std::move(parameters));
}

} // namespace LoomLib::Helper
