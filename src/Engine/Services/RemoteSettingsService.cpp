/*
 * Fetches a JSON document of settings, keeps a copy on disk and serves its values by key. Fetch
 * starts a request that ends in OnDownloaded, which hands either the new values or the remembered
 * ones to Apply; ApplyDocument reaches the same point from a given text. Apply stores the values,
 * marks them ready and notifies the listeners. SetUrl has to come before Fetch, since an empty URL
 * starts nothing.
 */
#include "Engine/Services/RemoteSettingsService.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Device/Application.h"
#include "Engine/Web/WebRequest.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace Engine::Services {

namespace {

struct RemoteSettingsState {
    std::string url;
    bool fetchStarted = false;
    bool ready = false;
    // The transparent comparison lets a string_view be looked up without building a string first.
    std::map<std::string, std::string, std::less<>> values;
    Delegate<void()> updated;
    // Owns the running download; released when it completes or on Reset.
    std::unique_ptr<WebRequest> request;
};

// Never freed: a download still running at exit must not outlive the state it reports to.
RemoteSettingsState& S() {
    static auto* state = new RemoteSettingsState();
    return *state;
}

constexpr const char* kLogPrefix = "RemoteSettings: ";

constexpr const char* kCacheFile = "/remote_settings.json";

std::optional<std::map<std::string, std::string, std::less<>>> ReadDocument(std::string_view json) {
    // With exceptions switched off, broken text yields a discarded value, which the next check
    // catches.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogWarning(std::string(kLogPrefix) + "the document is not a JSON object; settings ignored");
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (auto it = root.begin(); it != root.end(); ++it) {
        // One wrong entry does not spoil the document: {"a": "x", "b": 3} gives just "a". An empty
        // object is valid too and gives an empty map.
        if (!it->is_string()) {
            Debug::LogWarning(std::string(kLogPrefix) + "/" + it.key() + ": expected a text; ignored");
            continue;
        }
        values.emplace(it.key(), it->get<std::string>());
    }
    return values;
}

// The last document that arrived whole, so an offline start keeps the settings of the last online one.
void Remember(const std::string& json) {
    const std::string path = Application::DataPath() + kCacheFile;
    // Written beside the real file and renamed over it once complete, so a write that breaks off
    // leaves the earlier document in place.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json;
        // Pushes buffered text out now, so that a full disk shows up in the check below. The
        // enclosing block then closes the file before the rename.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::remove(temporary.c_str());
}

std::map<std::string, std::string, std::less<>> Remembered() {
    std::ifstream in(Application::DataPath() + kCacheFile, std::ios::binary);
    // No file yet, as on a first start: no settings, and no warning.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return ReadDocument(text.str()).value_or(std::map<std::string, std::string, std::less<>>{});
}

void OnDownloaded(WebRequest& request) {
    auto& s = S();
    // Everything needed from the request is read before it is destroyed below; after that the
    // reference is dangling.
    const WebRequest::Result result = request.GetResult();
    std::optional<std::map<std::string, std::string, std::less<>>> values;
    if (result == WebRequest::Result::Success) {
        values = ReadDocument(request.Text());
        // Only a document that parsed is remembered, so a broken answer cannot replace the last
        // good one.
        if (values) Remember(request.Text());
    } else {
        Debug::LogWarning(std::string(kLogPrefix) + "no settings (" + request.Error() + ")");
    }
    // Destroying the request here is allowed by its contract.
    s.request.reset();
    // No answer at all: the caller's own time limit decides. An answer that failed is final, so
    // the settings are ready at once with the remembered ones (or none), as a device offline.
    if (result == WebRequest::Result::TimedOut) return;
    // A successful download with a broken document also leaves values empty and falls back to the
    // remembered ones.
    RemoteSettingsService::Apply(values ? std::move(*values) : Remembered());
}

} // namespace

void RemoteSettingsService::SetUrl(std::string url) {
    S().url = std::move(url);
}

const std::string& RemoteSettingsService::Url() {
    return S().url;
}

void RemoteSettingsService::Fetch() {
    auto& s = S();
    // An empty URL does not use up the single attempt, so Fetch can be called again once the URL
    // is set. A started fetch is not repeated, even after it failed.
    if (s.fetchStarted || s.url.empty()) return;
    s.fetchStarted = true;
    s.request = WebRequest::Get(s.url);
    s.request->SetTimeout(FetchTimeoutMs);
    // The time limit and the handler are in place before Send, so no outcome can arrive unhandled.
    s.request->SetOnCompleted(&OnDownloaded);
    s.request->Send();
}

bool RemoteSettingsService::IsRemoteSettingsReady() {
    return S().ready;
}

RemoteSettingsService::ListenerToken
RemoteSettingsService::AddRemoteSettingsUpdatedListener(std::function<void()> listener) {
    return S().updated += std::move(listener);
}

void RemoteSettingsService::RemoveRemoteSettingsUpdatedListener(ListenerToken token) {
    S().updated -= token;
}

std::size_t RemoteSettingsService::ListenerCount() {
    return S().updated.Count();
}

void RemoteSettingsService::RaiseRemoteSettingsUpdated() {
    S().updated.Invoke();
}

std::string RemoteSettingsService::GetRemoteSettingsValueAsString(std::string_view key,
                                                                  std::string_view def) {
    const auto& values = S().values;
    auto it = values.find(key);
    // Returns a copy, so the text stays valid when a later Apply replaces the map.
    return it == values.end() ? std::string(def) : it->second;
}

void RemoteSettingsService::Apply(std::map<std::string, std::string, std::less<>> values) {
    auto& s = S();
    s.values = std::move(values);
    // Values and flag are set before the notification, so listeners that query the service see the
    // new settings.
    s.ready = true;
    RaiseRemoteSettingsUpdated();
}

bool RemoteSettingsService::ApplyDocument(std::string_view json) {
    auto values = ReadDocument(json);
    // A rejected document leaves the current values and the ready flag as they were, and no
    // listener is called.
    if (!values) return false;
    Apply(std::move(*values));
    return true;
}

void RemoteSettingsService::Reset() {
    auto& s = S();
    s.request.reset();
    s.url.clear();
    // Allows Fetch to run again. The remembered file on disk is not removed.
    s.fetchStarted = false;
    s.ready = false;
    s.values.clear();
    s.updated.Clear();
}

} // namespace Engine::Services
