#pragma once

#include "App/Core/Const/StageData.h"
#include "Engine/Core/DateTime.h"
#include "LoomLib/Singleton.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App::Core::Manager {

// The stage list the game plays: downloaded once per run, cached in the data directory, with the
// list shipped with the game (text resource "stage") as the last fallback.
class RequestStageDataManager : public LoomLib::Singleton<RequestStageDataManager> {
public:
    using SuccessCallback = std::function<void(Engine::DateTime serverDate)>;
    using FailedCallback = std::function<void()>;

    // Downloads data_<fileType><version>.json (fileType is the sheet name, ConfigManager::
    // GetSheetName()) and caches it. Ends in exactly one callback: success at once with the first
    // date when a download has already succeeded in this run, else from the download. A document
    // that is not a usable stage list, or a cache that cannot be written, is a failure: one
    // "Request Error: " line, failed, and the earlier cache stays.
    void Request(const std::string& fileType, SuccessCallback success, FailedCallback failed);

    // The stages in play order, read from storage on every call: the cache when it holds a usable
    // list, else the shipped list. Never empty: with neither, a log line and a one-stage default.
    std::vector<Const::StageData> GetDataList() const;

    // Writes the cache atomically (a temporary file, flushed, then renamed over the old one).
    // False, with the earlier cache untouched, when it cannot be written.
    bool SaveData(const std::string& strJson);
    // The data directory + "/Stage/".
    static std::string GetDirectoryPath();
    // GetDirectoryPath() + "data.json".
    static std::string GetFilePath();

    bool AlreadyLoaded() const { return _alreadyLoaded; }

    // The stage list's URL for the settings of this run.
    static std::string GetUrl(std::string_view fileType);
    // base URL + app folder + "/data_" + sheet name + version + ".json?nocache=" + n.
    static std::string MakeUrl(std::string_view baseUrl, std::string_view identifier,
                               std::string_view sheetName, std::string_view version, int cacheBuster);

    // Parses the stage list form {"StageList": [{...}, ...]}; `source` names the text in log
    // lines. Records that cannot be played (a GameType that is not a plain scene name, an
    // enumeration value out of range, not an object) are dropped with a log line. A document
    // that holds no playable stage gives nothing and `reason`. `flawed` says whether any record
    // was dropped or had a mistyped member.
    static std::optional<std::vector<Const::StageData>>
    TryParseDataList(std::string_view text, std::string_view source, std::string& reason,
                     bool logDropped = true, bool* flawed = nullptr);
    // As TryParseDataList, with a log line and the one-stage default list instead of nothing.
    static std::vector<Const::StageData> ParseDataList(std::string_view text, std::string_view source);

    // A scene name that cannot leave the scene folder: no "/", "\", ".." or control characters.
    static bool IsPlainSceneName(std::string_view name);

private:
    friend class LoomLib::Singleton<RequestStageDataManager>;
    RequestStageDataManager() = default;

    bool WriteCache(const std::string& text, std::string& error);
    // TryParseDataList, without parsing again a text it has read before with nothing dropped.
    std::optional<std::vector<Const::StageData>>
    ParseKnown(const std::string& text, const std::string& source, std::string& reason) const;

    struct Parsed {
        std::string text;
        std::string source;
        std::vector<Const::StageData> list;
    };
    mutable std::optional<Parsed> _parsed;

    bool _alreadyLoaded = false;
    Engine::DateTime _lastGetTimeStamp;
};

} // namespace App::Core::Manager
