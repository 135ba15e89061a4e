#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine::Services {

// The game-analytics service's remote settings. On a desktop there is no such service: the
// settings are the document remote_settings.json of the data server, a flat JSON object of text
// values such as {"config_name": "def"}. Once it has arrived the settings are ready and the
// remote-settings-updated notification goes to every listener. When the fetch fails (offline,
// refused, an error status, a broken document) the settings are ready at once with those of the
// last document that arrived whole (kept in the data directory), or with none. Only a server that
// never answers leaves them not ready; callers wait with a time limit of their own. Main thread only.
class RemoteSettingsService {
public:
    using ListenerToken = std::uint64_t;

    // The document to fetch; the program points it at the data server. Empty: nothing is fetched.
    static void SetUrl(std::string url);
    static const std::string& Url();
    // Starts the download once (no answer within FetchTimeoutMs ends it); later calls do nothing.
    static void Fetch();
    static constexpr int FetchTimeoutMs = 5000;

    static bool IsRemoteSettingsReady();
    static ListenerToken AddRemoteSettingsUpdatedListener(std::function<void()> listener);
    static void RemoveRemoteSettingsUpdatedListener(ListenerToken token);
    static std::size_t ListenerCount();
    static void RaiseRemoteSettingsUpdated();
    // The setting as text, or `def` when the settings have none of that name.
    static std::string GetRemoteSettingsValueAsString(std::string_view key, std::string_view def);

    // The settings as if they had just arrived: stored, ready, listeners notified. Also used by
    // the download.
    static void Apply(std::map<std::string, std::string, std::less<>> values);
    // Reads a document; false (and a log line naming the reason) when it is not a flat object of texts.
    static bool ApplyDocument(std::string_view json);
    // Forgets settings, listeners, the URL and any download. Tests only.
    static void Reset();
};

} // namespace Engine::Services
