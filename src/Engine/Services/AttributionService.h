#pragma once

#include <string>
#include <string_view>

namespace Engine::Services {

// The attribution SDK of the desktop. One instance per process, got with the app's API key
// (32 upper-case letters and digits; the key itself is never logged or written anywhere).
// Events of a connected, opted-in instance become lines of service "attribution" in the
// analytics log; opted out, they are dropped and counted. Opted in until told otherwise.
// Main thread only.
class AttributionService {
public:
    enum class AppStoreType { Unspecified, GooglePlay, Amazon };

    static AttributionService& GetInstance(std::string_view apiKey);
    static bool IsValidApiKey(std::string_view apiKey);

    bool HasValidKey() const { return _validKey; }
    void SetAppStoreType(AppStoreType type) { _store = type; }
    AppStoreType GetAppStoreType() const { return _store; }
    void Connect();
    bool IsConnected() const { return _connected; }
    void OptIn() { _optedIn = true; }
    void OptOut() { _optedIn = false; }
    bool IsOptedIn() const { return _optedIn; }
    void SendEvent(std::string_view eventName);
    // Ad impressions of the ad service become "ad_impression" events. Once.
    void SubscribeAdImpressions();
    bool IsSubscribedToAdImpressions() const { return _impressions; }
    int DroppedCount() const { return _dropped; }

    // Tests only.
    static void Reset();

private:
    bool Accepts();

    bool _validKey = false;
    bool _connected = false;
    bool _optedIn = true;
    bool _impressions = false;
    int _dropped = 0;
    AppStoreType _store = AppStoreType::Unspecified;
};

} // namespace Engine::Services
