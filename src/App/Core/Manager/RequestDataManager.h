#pragma once

#include "Engine/Core/DateTime.h"
#include "Engine/Runtime/Routine.h"
#include "LoomLib/SingletonBehaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace App::Core::Manager {

// Runs the data server's downloads as routines on this component: one GET, a time limit, and
// then exactly one of the two callbacks in a later frame.
class RequestDataManager : public LoomLib::SingletonBehaviour<RequestDataManager> {
public:
    using SuccessCallback = std::function<void(Engine::DateTime serverDate, const std::string& text)>;
    using FailedCallback = std::function<void()>;

    // Wall-clock milliseconds from sending: the network is real, also under the simulated clock.
    static constexpr int TimeLimitMs = 5000;

    // Downloads `url`. success gets the server's "Date" in local time (the local time now when
    // the header is missing or unreadable) and the body. A failure with an error logs one
    // "Request Error: " line; running out of time logs nothing. Either way a late answer is ignored.
    void Request(std::string url, SuccessCallback success, FailedCallback failed);

    // The package identifier without ".dev", then without dots: com.example.game.dev gives
    // comexamplegame.
    static std::string GetAppFolder(std::string_view identifier);
    // The cache buster of the URLs: the millisecond part (0 to 999) of the local time now.
    static int GetCacheBuster();
    // base URL + app folder + "/" + document: where this app's documents live on the data server.
    // A name from outside (the remote settings, the config sheet) is escaped as one path segment.
    static std::string EscapeSegment(std::string_view name);
    static std::string GetDocumentUrl(std::string_view document);
    // The remote settings document of the game-analytics service stand-in.
    static std::string GetRemoteSettingsUrl();

    // The server date reported for a "Date" header value, or for none.
    static Engine::DateTime ServerDateOf(const std::optional<std::string>& header);

private:
    Engine::Routine _Request(std::string url, SuccessCallback success, FailedCallback failed);
};

} // namespace App::Core::Manager
