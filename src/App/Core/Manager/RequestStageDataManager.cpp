/*
 * Keeps a stage list on disk and turns it into stage records. Request downloads the text, checks
 * it with TryParseDataList and stores it through WriteCache; GetDataList later reads that file
 * back through ParseKnown, so the file is the link between the two. When the cache is missing or
 * unusable, GetDataList goes on to the shipped resource and then to a built-in stage, so it works
 * before any download has run. Single bad records are dropped, while a text without a playable
 * stage is refused as a whole.
 */
#include "App/Core/Manager/RequestStageDataManager.h"

#include "App/Core/Manager/RequestDataManager.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Device/Application.h"
#include "LoomLib/Config/AppConfigReader.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace App::Core::Manager {

namespace {
using nlohmann::json;

constexpr const char* kShippedListResource = "stage";
// The path is built by plain concatenation, so the slashes at both ends are needed.
constexpr const char* kCacheDirectory = "/Stage/";
constexpr const char* kCacheFile = "data.json";
// What plays when there is no usable list: the first stage template in the stage scene.
constexpr const char* kDefaultGameType = "InGame";
constexpr int kDefaultStageFrameNo = 1;

std::vector<Const::StageData> DefaultList() {
    Const::StageData stage;
    stage.GameType = kDefaultGameType;
    stage.StageFrameNo = kDefaultStageFrameNo;
    return {stage};
}

// `flawed` is set whenever a record has a problem worth a log line (logged or not).
bool ReadInt(const json& node, const char* member, std::int32_t& out, const std::string& where, bool log,
             bool& flawed) {
    auto it = node.find(member);
    // A missing member is no flaw: `out` keeps what it had and nothing is logged.
    if (it == node.end()) return false;
    // The range is tested before the cast: 2147483648 is refused here, where the cast would turn
    // it into -2147483648. A value written as 3.0 is refused too, because the JSON library holds
    // it as a float.
    if (!it->is_number_integer() || it->get<long long>() < std::numeric_limits<std::int32_t>::min() ||
        it->get<long long>() > std::numeric_limits<std::int32_t>::max()) {
        flawed = true;
        if (log) Engine::Debug::LogError(where + "/" + member + ": expected a 32-bit integer");
        return false;
    }
    out = static_cast<std::int32_t>(it->get<long long>());
    return true;
}

template <class E>
bool ReadEnum(const json& node, const char* member, E& out, const std::string& where, bool log,
              std::string& dropReason, bool& flawed) {
    std::int32_t value = 0;
    // True means that the record may stay: a missing or mistyped member leaves `out` alone. Only a
    // number that the enumeration does not declare drops the record.
    if (!ReadInt(node, member, value, where, log, flawed)) return true;
    if (!Engine::EnumIsDeclared<E>(value)) {
        dropReason = std::string(member) + " " + std::to_string(value) + " is out of range";
        return false;
    }
    out = static_cast<E>(value);
    return true;
}

// Members by exact name; others are ignored, missing or mistyped ones keep their zero value.
// Nothing, with the reason, for a record the game cannot play.
std::optional<Const::StageData> ReadStage(const json& node, const std::string& where, bool log,
                                          std::string& dropReason, bool& flawed) {
    Const::StageData stage;
    if (auto it = node.find("GameType"); it != node.end()) {
        if (it->is_string()) {
            stage.GameType = it->get<std::string>();
        } else {
            // A mistyped name marks the record as flawed but does not drop it by itself; the
            // default name goes on to the check below.
            flawed = true;
            if (log) Engine::Debug::LogError(where + "/GameType: expected a text");
        }
    }
    if (!RequestStageDataManager::IsPlainSceneName(stage.GameType)) {
        dropReason = "GameType \"" + stage.GameType + "\" is not a plain scene name";
        return std::nullopt;
    }
    ReadInt(node, "StageFrameNo", stage.StageFrameNo, where, log, flawed);
    if (!ReadEnum(node, "PlayerType", stage.PlayerType, where, log, dropReason, flawed) ||
        !ReadEnum(node, "LocationType", stage.LocationType, where, log, dropReason, flawed))
        return std::nullopt;
    return stage;
}

// An empty file gives an empty text, not nullopt. That text then fails to parse, which sends
// GetDataList to the shipped list.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Call it straight after the failed system call, before another one overwrites errno.
std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}
} // namespace

void RequestStageDataManager::Request(const std::string& fileType, SuccessCallback success,
                                      FailedCallback failed) {
    if (_alreadyLoaded) {
        if (success) success(_lastGetTimeStamp);
        return;
    }
    // The callbacks are copied into the lambda, not moved, because `failed` is needed twice:
    // inside it for an unusable text or a failed write, and as the last argument for a failed
    // transfer.
    RequestDataManager::I().Request(
        GetUrl(fileType),
        [success, failed](Engine::DateTime date, const std::string& text) {
            auto& self = RequestStageDataManager::I();
            // A captive portal's page or a cut-off answer must not replace a good cache.
            std::string reason;
            // Dropped records are not logged here, since GetDataList logs them when it reads the
            // cached text.
            if (!TryParseDataList(text, "downloaded stage list", reason, false)) {
                Engine::Debug::LogError("Request Error: the downloaded stage list is unusable: " + reason);
                if (failed) failed();
                return;
            }
            std::string error;
            if (!self.WriteCache(text, error)) {
                Engine::Debug::LogError("Request Error: the stage list could not be cached: " + error);
                if (failed) failed();
                return;
            }
            // Set only once the cache is written, so after a failure the next Request downloads
            // again.
            self._lastGetTimeStamp = date;
            self._alreadyLoaded = true;
            if (success) success(date);
        },
        failed);
}

std::vector<Const::StageData> RequestStageDataManager::GetDataList() const {
    namespace fs = std::filesystem;
    const std::string path = GetFilePath();
    std::error_code ec;
    // The error_code overloads report a failed lookup as false instead of throwing. With no cache
    // file yet, control goes to the shipped list without a log line.
    if (fs::is_directory(GetDirectoryPath(), ec) && fs::exists(path, ec)) {
        if (auto text = ReadWholeFile(path)) {
            std::string reason;
            if (auto list = ParseKnown(*text, path, reason)) return *list;
            Engine::Debug::LogError(path + ": " + reason + "; using the shipped stage list");
        } else {
            Engine::Debug::LogError(path + ": cannot be read; using the shipped stage list");
        }
    }
    auto text = Engine::Resources::LoadText(kShippedListResource);
    if (!text) {
        Engine::Debug::LogError(std::string("RequestStageDataManager: no stage list resource \"") +
                                kShippedListResource + "\"; playing the default stage");
        return DefaultList();
    }
    std::string reason;
    if (auto list = ParseKnown(*text, kShippedListResource, reason)) return *list;
    Engine::Debug::LogError(std::string(kShippedListResource) + ": " + reason +
                            "; playing the default stage");
    return DefaultList();
}

// Remembers one text only, the last that parsed without a flaw, and returns a copy of its list, so
// callers may change theirs. A text that fails or has flaws clears the entry, so an unusable cache
// file makes GetDataList parse both it and the shipped list on each call.
std::optional<std::vector<Const::StageData>> RequestStageDataManager::ParseKnown(const std::string& text,
                                                                                 const std::string& source,
                                                                                 std::string& reason) const {
    // The list is read on every call (the cache may have been replaced since), but the game asks
    // for it several times a stage and parsing is what costs.
    if (_parsed && _parsed->text == text && _parsed->source == source) return _parsed->list;
    bool flawed = false;
    auto list = TryParseDataList(text, source, reason, true, &flawed);
    // A list with flawed records says so again on every read.
    if (list && !flawed)
        _parsed = Parsed{text, source, *list};
    else
        _parsed.reset();
    return list;
}

// The text is not parsed here; one that is no usable list is noticed by GetDataList, which then
// falls back to the shipped list.
bool RequestStageDataManager::SaveData(const std::string& strJson) {
    std::string error;
    if (WriteCache(strJson, error)) return true;
    Engine::Debug::LogError("RequestStageDataManager: " + error);
    return false;
}

bool RequestStageDataManager::WriteCache(const std::string& text, std::string& error) {
    const std::string directory = GetDirectoryPath();
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // The error code is tested, not the return value, which is false also when the directory
    // already exists.
    if (ec) {
        error = "cannot create " + directory + ": " + ec.message();
        return false;
    }
    // Written beside the cache and renamed over it: a crash or a full disk mid-write leaves the
    // old cache whole.
    const std::string path = GetFilePath();
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create " + temporary);
        return false;
    }
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (ok && left > 0) {
        // One call may take only part of the data: with 10000 bytes left and 4096 written, `data`
        // moves on by 4096 and 5904 remain for the next turn. A call interrupted by a signal is
        // repeated unchanged.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = ErrnoText("cannot write " + temporary);
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Flushed before the rename, since otherwise a power cut could leave the new name on content
    // that never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("cannot flush " + temporary);
        ok = false;
    }
    // close stands first in the condition so that the descriptor is released after a failure too,
    // while `&& ok` keeps the first error text.
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("cannot close " + temporary);
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot replace " + path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself survives a power cut once the directory is flushed too.
    if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string RequestStageDataManager::GetDirectoryPath() {
    return Engine::Application::DataPath() + kCacheDirectory;
}

std::string RequestStageDataManager::GetFilePath() {
    return GetDirectoryPath() + kCacheFile;
}

std::string RequestStageDataManager::GetUrl(std::string_view fileType) {
    return MakeUrl(LoomLib::Config::AppConfigReader::I().DataServerBaseUrl(),
                   Engine::Application::Identifier(), fileType, Engine::Application::Version(),
                   RequestDataManager::GetCacheBuster());
}

std::string RequestStageDataManager::MakeUrl(std::string_view baseUrl, std::string_view identifier,
                                             std::string_view sheetName, std::string_view version,
                                             int cacheBuster) {
    // Sheet name and version are joined without a separator: "Stage" and "1.2.0" give
    // data_Stage1.2.0.json. Both are escaped, so a slash in either cannot add a path level.
    return std::string(baseUrl) + RequestDataManager::GetAppFolder(identifier) + "/data_" +
           RequestDataManager::EscapeSegment(sheetName) + RequestDataManager::EscapeSegment(version) +
           ".json?nocache=" + std::to_string(cacheBuster);
}

bool RequestStageDataManager::IsPlainSceneName(std::string_view name) {
    // A double dot is refused anywhere, so "a..b" fails while "a.b" passes. An empty name passes
    // too.
    if (name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    // Compared as unsigned: where char is signed, the bytes of a non-ASCII UTF-8 name are negative
    // and would otherwise count as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<std::vector<Const::StageData>>
RequestStageDataManager::TryParseDataList(std::string_view text, std::string_view source, std::string& reason,
                                          bool logDropped, bool* flawed) {
    bool anyFlaw = false;
    const std::string name(source);
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reason = "not a stage list (a JSON object)";
        return std::nullopt;
    }
    auto list = root.find("StageList");
    if (list == root.end() || !list->is_array()) {
        reason = "/StageList: expected an array";
        return std::nullopt;
    }
    std::vector<Const::StageData> stages;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The index is the position in the document, counted from 0 and including skipped records,
        // so it can differ from the position in the result.
        const std::string where = name + ": /StageList/" + std::to_string(i);
        const json& node = (*list)[i];
        if (!node.is_object()) {
            anyFlaw = true;
            if (logDropped) Engine::Debug::LogError(where + ": expected a stage object; skipped");
            continue;
        }
        std::string dropReason;
        if (auto stage = ReadStage(node, where, logDropped, dropReason, anyFlaw)) {
            stages.push_back(std::move(*stage));
        } else {
            anyFlaw = true;
            if (logDropped) Engine::Debug::LogError(where + ": " + dropReason + "; skipped");
        }
    }
    // Written only after the whole array has been walked; the earlier returns leave the caller's
    // value as it was.
    if (flawed) *flawed = anyFlaw;
    if (stages.empty()) {
        reason = "/StageList: no stages";
        return std::nullopt;
    }
    return stages;
}

std::vector<Const::StageData> RequestStageDataManager::ParseDataList(std::string_view text,
                                                                     std::string_view source) {
    std::string reason;
    if (auto list = TryParseDataList(text, source, reason)) return *list;
    Engine::Debug::LogError(std::string(source) + ": " + reason + "; playing the default stage");
    return DefaultList();
}

} // namespace App::Core::Manager
