#pragma once

#include "Engine/Core/DateTime.h"
#include "LoomLib/Singleton.h"

#include <functional>
#include <string>
#include <string_view>

namespace App::Core::Manager {

// Downloads the config sheet once per run and hands it to ConfigManager.
class RequestConfigDataManager : public LoomLib::Singleton<RequestConfigDataManager> {
public:
    using SuccessCallback = std::function<void(Engine::DateTime serverDate)>;
    using FailedCallback = std::function<void()>;

    // Downloads config_<fileType>.json (fileType is the config name, RemoteConfigManager::
    // GetConfigName()). Ends in exactly one callback: success at once with the first date when a
    // download has already succeeded in this run, else from the download; on failure the config
    // keeps its defaults. Needs a RequestDataManager in the running scenes (made when missing).
    void Request(const std::string& fileType, SuccessCallback success, FailedCallback failed);

    bool AlreadyLoaded() const { return _alreadyLoaded; }

    // The config sheet's URL for the settings of this run.
    static std::string GetUrl(std::string_view fileType);
    // base URL + app folder + "/config_" + config name + ".json?nocache=" + n.
    static std::string MakeUrl(std::string_view baseUrl, std::string_view identifier,
                               std::string_view configName, int cacheBuster);

private:
    friend class LoomLib::Singleton<RequestConfigDataManager>;
    RequestConfigDataManager() = default;

    bool _alreadyLoaded = false;
    Engine::DateTime _lastGetTimeStamp;
};

} // namespace App::Core::Manager
