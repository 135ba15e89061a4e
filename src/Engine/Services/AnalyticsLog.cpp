#include "Engine/Services/AnalyticsLog.h"

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Storage/DurableQueue.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace Engine::Services {

namespace {

namespace fs = std::filesystem;

constexpr double kRetrySeconds = 5.0;

void Fault(const std::string& message) {
    Debug::ForceError("AnalyticsLog: " + message);
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

class Log {
public:
    ~Log() { CloseFiles(); }

    bool Open(const std::string& directory) {
        Close();
        _opened = true;
        _fileRetryAt = 0.0;
        _fileFault.clear();
        _directory = directory;
        std::error_code ec;
        fs::create_directories(directory, ec);
        HookFrameLoop();
        if (std::string error = _queue.Open(QueuePath()); !error.empty()) {
            Fault("cannot use " + QueuePath() + ": " + error +
                  "; events are kept in memory for this session");
            CloseFiles();
            return false;
        }
        RepairJsonLines();
        KeepSeqsAhead();
        Flush();
        return true;
    }

    void Close() {
        if (!_opened) return;
        _fileRetryAt = 0.0;
        Flush();
        if (!_memory.empty())
            Fault("dropping " + std::to_string(_memory.size()) + " event(s) that never reached a file");
        _memory.clear();
        CloseFiles();
        _opened = false;
    }

    bool Record(std::string_view service, std::string_view event, std::vector<AnalyticsField> fields) {
        EnsureOpen();
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        for (const auto& field : fields)
            body[field.key] = ToJson(field.value);
        AnalyticsEvent recorded{0, std::string(service), std::string(event), std::move(fields), {}};
        std::string rest = RestOfLine(UtcTimestamp(), service, event, body);
        bool durable = false;
        if (_queue.IsOpen()) {
            // The queue's number is the event's seq; it is never handed out twice, so a seq
            // already in the JSON-lines file always means the same event.
            recorded.seq = _queue.Push(rest);
            durable = recorded.seq > 0;
            if (!durable) Fault("queueing an event failed: " + _queue.LastError() + "; kept in memory");
        }
        if (!durable) {
            recorded.seq = --_memorySeq;
            _memory.push_back(Line(recorded.seq, rest));
        }
        recorded.line = Line(recorded.seq, rest);
        _recent.push_back(std::move(recorded));
        return durable;
    }

    void Flush() {
        if (!_opened) return;
        if (!_queue.IsOpen()) {
            // Without a queue file the lines still reach the JSON-lines file when it can be written.
            if (!_memory.empty() && Now() >= _fileRetryAt && AppendLines(_memory)) _memory.clear();
            return;
        }
        auto items = _queue.Items();
        if (items.empty()) return;
        WriteFile(items);
        if (_uploader) Upload(items);
        // An event leaves the queue once it is in the file and, with an uploader, accepted there.
        std::int64_t done = _uploader ? std::min(_lastWritten, _lastPosted) : _lastWritten;
        if (done >= items.front().first && !_queue.RemoveUpTo(done))
            Fault("clearing the queue failed: " + _queue.LastError());
    }

    void SetUploader(AnalyticsLog::Uploader uploader) {
        _uploader = std::move(uploader);
        ++_uploadGeneration;
        _uploading = false;
        _uploadRetryAt = 0.0;
    }

    std::size_t PendingCount() {
        EnsureOpen();
        return _queue.IsOpen() ? _queue.Count() : _memory.size();
    }

    std::string JsonLinesPath() {
        EnsureDirectory();
        return _directory + "/analytics.jsonl";
    }
    std::string QueuePath() {
        EnsureDirectory();
        return _directory + "/analytics-queue.sqlite3";
    }

    std::vector<AnalyticsEvent> _recent;

private:
    void EnsureDirectory() {
        if (_directory.empty()) _directory = Application::DataPath();
    }
    void EnsureOpen() {
        if (!_opened) {
            _directory.clear();
            EnsureDirectory();
            Open(_directory);
        }
    }

    // The line without its seq, which only the queue hands out: everything after the opening brace.
    static std::string RestOfLine(const std::string& time, std::string_view service, std::string_view event,
                                  const nlohmann::ordered_json& fields) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["time"] = time;
        line["service"] = service;
        line["event"] = event;
        line["fields"] = fields;
        // Invalid UTF-8 in a field is replaced rather than making the whole event unwritable.
        return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(1);
    }
    static std::string Line(std::int64_t seq, std::string_view rest) {
        return "{\"seq\":" + std::to_string(seq) + "," + std::string(rest);
    }

    void CloseFiles() {
        _queue.Close();
        _lastWritten = 0;
        _lastPosted = 0;
        // An answer for a batch of the closed queue counts for nothing.
        ++_uploadGeneration;
        _uploading = false;
        _uploadRetryAt = 0.0;
    }

    // A crash in the middle of an append leaves a partial last line: it is cut off (its event is
    // still queued and is written again whole). Then the seq of the last whole line is
    // remembered; seqs only grow along the file, so the file is read from its end, a piece at a
    // time, however long it has grown.
    void RepairJsonLines() {
        std::string path = JsonLinesPath();
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        constexpr std::streamoff kPiece = 64 * 1024;
        std::string tail; // the file from `from` to its end
        std::streamoff from = size;
        bool cut = false;
        while (from > 0) {
            std::streamoff start = std::max<std::streamoff>(0, from - kPiece);
            std::string piece(static_cast<std::size_t>(from - start), '\0');
            in.seekg(start);
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            tail.insert(0, piece);
            from = start;
            if (!cut) {
                std::size_t newline = tail.rfind('\n');
                if (newline == std::string::npos && from > 0) continue;
                std::size_t keep = newline == std::string::npos ? 0 : newline + 1;
                if (keep != tail.size()) {
                    std::error_code ec;
                    fs::resize_file(path, static_cast<std::uintmax_t>(from) + keep, ec);
                    if (ec) Fault("cannot cut the partial last line of " + path + ": " + ec.message());
                    tail.resize(keep);
                }
                cut = true;
            }
            if (std::int64_t seq = LastSeq(tail, from == 0); seq > 0) {
                _lastWritten = std::max(_lastWritten, seq);
                return;
            }
            // Megabytes without a numbered line are no log of ours; numbering starts from the queue.
            if (size - from > 64 * kPiece) return;
        }
    }

    // The seq of the last whole line of `text` that has one; the first line counts as whole only
    // when `fromStart`.
    static std::int64_t LastSeq(const std::string& text, bool fromStart) {
        std::size_t end = text.size();
        while (end > 0) {
            std::size_t stop = end - 1; // the newline ending this line
            std::size_t start = stop == 0 ? std::string::npos : text.rfind('\n', stop - 1);
            if (start == std::string::npos && !fromStart) return 0;
            std::size_t begin = start == std::string::npos ? 0 : start + 1;
            auto parsed =
                nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                      text.begin() + static_cast<std::ptrdiff_t>(stop), nullptr, false);
            if (parsed.is_object() && parsed.contains("seq") && parsed["seq"].is_number_integer())
                return parsed["seq"].get<std::int64_t>();
            end = begin;
        }
        return 0;
    }

    // A queue file made anew beside an older JSON-lines file must not hand out seqs the file
    // already has: those events would be taken for written ones.
    void KeepSeqsAhead() {
        if (!_queue.NumberAbove(_lastWritten))
            Fault("cannot move the queue's numbering past the file's: " + _queue.LastError());
    }

    static double Now() { return Time::UnscaledTimeAsDouble(); }

    void WriteFile(const std::vector<std::pair<std::int64_t, std::string>>& items) {
        // After a failed write the file is left alone for a while instead of failing every frame.
        if (Now() < _fileRetryAt) return;
        std::vector<std::string> lines;
        for (const auto& [seq, rest] : items)
            // A line written before a crash that came before its item's removal is not written twice.
            if (seq > _lastWritten) lines.push_back(Line(seq, rest));
        if (!lines.empty() && !AppendLines(lines)) return;
        _lastWritten = std::max(_lastWritten, items.back().first);
    }

    // One batch at a time; a refused batch is offered again a few seconds later.
    void Upload(const std::vector<std::pair<std::int64_t, std::string>>& items) {
        if (_uploading || Now() < _uploadRetryAt) return;
        std::string body;
        std::int64_t last = 0;
        std::size_t count = 0;
        for (const auto& [seq, rest] : items) {
            if (seq <= _lastPosted) continue;
            body += Line(seq, rest);
            body += '\n';
            last = seq;
            if (++count == AnalyticsLog::UploadBatchSize) break;
        }
        if (count == 0) return;
        _uploading = true;
        std::uint64_t generation = _uploadGeneration;
        _uploader(body, [this, generation, last](bool accepted) {
            if (generation != _uploadGeneration) return;
            _uploading = false;
            if (accepted) {
                _lastPosted = std::max(_lastPosted, last);
            } else {
                _uploadRetryAt = Now() + kRetrySeconds;
            }
        });
    }

    // Appends whole lines and syncs them to disk.
    bool AppendLines(const std::vector<std::string>& lines) {
        std::string path = JsonLinesPath();
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            FileFailed("cannot open " + path + " for appending: " + std::strerror(errno));
            return false;
        }
        std::string chunk;
        for (const auto& line : lines) {
            chunk += line;
            chunk += '\n';
        }
        const char* data = chunk.data();
        std::size_t left = chunk.size();
        bool ok = true;
        int error = 0;
        while (left > 0) {
            ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                ok = false;
                break;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        if (ok && ::fsync(fd) != 0) {
            error = errno;
            ok = false;
        }
        ::close(fd);
        if (!ok) {
            FileFailed("writing " + path + " failed: " + std::strerror(error));
        } else if (!_fileFault.empty()) {
            _fileFault.clear();
            Fault("writing " + path + " again");
        }
        return ok;
    }

    // Said once per cause, not at every retry: a read-only directory would fill the log.
    void FileFailed(const std::string& why) {
        _fileRetryAt = Now() + kRetrySeconds;
        if (why == _fileFault) return;
        _fileFault = why;
        Fault(why + "; the events stay queued and are tried again every 5 s");
    }

    void HookFrameLoop() {
        static bool hooked = false;
        if (hooked) return;
        hooked = true;
        Runtime::OnServices() += [this] { Flush(); };
    }

    DurableQueue _queue;
    bool _opened = false;
    std::string _directory;
    std::int64_t _lastWritten = 0;
    double _fileRetryAt = 0.0;
    // The last reason the JSON-lines file refused lines; empty while it takes them.
    std::string _fileFault;
    AnalyticsLog::Uploader _uploader;
    std::uint64_t _uploadGeneration = 0;
    bool _uploading = false;
    double _uploadRetryAt = 0.0;
    // The highest seq the uploader has accepted in this process; queued events above it are sent.
    std::int64_t _lastPosted = 0;
    // Lines that found no queue file; negative seqs keep them apart from queued ones.
    std::vector<std::string> _memory;
    std::int64_t _memorySeq = 0;
};

Log& TheLog() {
    static Log log;
    return log;
}

} // namespace

bool AnalyticsLog::Record(std::string_view service, std::string_view event,
                          std::vector<AnalyticsField> fields) {
    return TheLog().Record(service, event, std::move(fields));
}
void AnalyticsLog::Flush() {
    TheLog().Flush();
}
std::size_t AnalyticsLog::PendingCount() {
    return TheLog().PendingCount();
}
bool AnalyticsLog::Open(const std::string& directory) {
    return TheLog().Open(directory);
}
void AnalyticsLog::Close() {
    TheLog().Close();
}
std::string AnalyticsLog::JsonLinesPath() {
    return TheLog().JsonLinesPath();
}
std::string AnalyticsLog::QueuePath() {
    return TheLog().QueuePath();
}
void AnalyticsLog::SetUploader(Uploader uploader) {
    TheLog().SetUploader(std::move(uploader));
}
const std::vector<AnalyticsEvent>& AnalyticsLog::Recent() {
    return TheLog()._recent;
}
void AnalyticsLog::ClearRecent() {
    TheLog()._recent.clear();
}

} // namespace Engine::Services
