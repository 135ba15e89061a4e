/*
 * Downloads the config document until one attempt succeeds, then answers later calls at once with
 * the stored date. Request builds the address through GetUrl and MakeUrl and leaves the transfer
 * to RequestDataManager, whose success callback stores the date, sets the loaded flag and passes
 * the text to ConfigManager. A failed download leaves the flag unset, so a later Request tries
 * again.
 */
#include "App/Core/Manager/RequestConfigDataManager.h"

#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "Engine/Device/Application.h"
#include "LoomLib/Config/AppConfigReader.h"

namespace App::Core::Manager {

void RequestConfigDataManager::Request(const std::string& fileType, SuccessCallback success,
                                       FailedCallback failed) {
    if (_alreadyLoaded) {
        if (success) success(_lastGetTimeStamp);
        return;
    }
    RequestDataManager::I().Request(
        GetUrl(fileType),
        [success = std::move(success)](Engine::DateTime date, const std::string& text) {
            auto& self = RequestConfigDataManager::I();
            self._lastGetTimeStamp = date;
            self._alreadyLoaded = true;
            // The text is handed over first, so `success` runs only after ConfigManager has
            // received it.
            ConfigManager::I().SetJson(text);
            if (success) success(date);
        },
        std::move(failed));
}

std::string RequestConfigDataManager::GetUrl(std::string_view fileType) {
    return MakeUrl(LoomLib::Config::AppConfigReader::I().DataServerBaseUrl(),
                   Engine::Application::Identifier(), fileType, RequestDataManager::GetCacheBuster());
}

std::string RequestConfigDataManager::MakeUrl(std::string_view baseUrl, std::string_view identifier,
                                              std::string_view configName, int cacheBuster) {
    // No slash is added after the base URL, so it must end in one.
    return std::string(baseUrl) + RequestDataManager::GetAppFolder(identifier) + "/config_" +
           RequestDataManager::EscapeSegment(configName) + ".json?nocache=" + std::to_string(cacheBuster);
}

} // namespace App::Core::Manager
