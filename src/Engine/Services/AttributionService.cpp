/*
 * Lets attribution events into the analytics log only when the key is valid, the service is
 * connected and the player is opted in. GetInstance settles the key, Connect relies on it, and
 * SendEvent and the ad listener then pass through Accepts. All of them share one function-local
 * instance, which Reset puts back to its defaults.
 */
#include "Engine/Services/AttributionService.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/AdService.h"
#include "Engine/Services/AnalyticsLog.h"

#include <algorithm>

namespace Engine::Services {

namespace {

constexpr const char* kService = "attribution";

AttributionService& Instance() {
    static AttributionService instance;
    return instance;
}

const char* StoreName(AttributionService::AppStoreType type) {
    switch (type) {
    case AttributionService::AppStoreType::Unspecified:
        return "unspecified";
    case AttributionService::AppStoreType::GooglePlay:
        return "googleplay";
    case AttributionService::AppStoreType::Amazon:
        return "amazon";
    }
    return "unspecified";
}

} // namespace

bool AttributionService::IsValidApiKey(std::string_view apiKey) {
    return apiKey.size() == 32 && std::all_of(apiKey.begin(), apiKey.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

AttributionService& AttributionService::GetInstance(std::string_view apiKey) {
    AttributionService& instance = Instance();
    bool valid = IsValidApiKey(apiKey);
    if (!valid && !instance._validKey)
        Debug::LogWarning(
            "AttributionService: the API key is not 32 upper-case letters and digits; nothing is sent");
    // A valid key sticks: a later call with a bad or empty key neither clears it nor warns.
    instance._validKey = instance._validKey || valid;
    return instance;
}

// Has a side effect: each refusal raises the dropped count, so ask exactly once per event.
bool AttributionService::Accepts() {
    if (_validKey && _connected && _optedIn) return true;
    ++_dropped;
    return false;
}

void AttributionService::Connect() {
    if (!_validKey) return;
    // Set before Accepts, which would otherwise drop the connect event itself. An opted-out
    // instance still becomes connected, with that event counted as dropped.
    _connected = true;
    if (Accepts()) AnalyticsLog::Record(kService, "connect", {{"app_store", std::string(StoreName(_store))}});
}

void AttributionService::SendEvent(std::string_view eventName) {
    if (Accepts()) AnalyticsLog::Record(kService, "event", {{"name", std::string(eventName)}});
}

void AttributionService::SubscribeAdImpressions() {
    // Lives outside the instance, so a subscription after Reset turns the flag back on without
    // adding a second listener.
    static bool subscribed = false;
    _impressions = true;
    if (subscribed) return;
    subscribed = true;
    AdService::OnAdRevenuePaid() += [](const AdService::AdInfo& info) {
        AttributionService& self = Instance();
        // The flag is tested first, so impressions nobody subscribed to are not counted as
        // dropped.
        if (!self._impressions || !self.Accepts()) return;
        AnalyticsLog::Record(
            kService, "ad_impression",
            {{"network", info.networkName}, {"ad_unit_id", info.adUnitId}, {"revenue", info.revenue}});
    };
}

void AttributionService::Reset() {
    Instance() = AttributionService{};
}

} // namespace Engine::Services
