#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine::Services {

using AnalyticsValue = std::variant<std::string, double, std::int64_t, bool>;

struct AnalyticsField {
    std::string key;
    AnalyticsValue value;
};

struct AnalyticsEvent {
    std::int64_t seq = 0;
    std::string service;
    std::string event;
    std::vector<AnalyticsField> fields;
    // The JSON line as written to analytics.jsonl.
    std::string line;
};

// Where the desktop's analytics services send their events. Each event is one JSON line
// {"seq", "time", "service", "event", "fields"} in <data dir>/analytics.jsonl. Record() first puts
// it into a queue file beside it (analytics-queue.sqlite3), committed and synced before it
// returns, so an event that was recorded survives a crash; the frame loop then moves queued events
// to the JSON-lines file (each line once: a line whose seq is already in the file is not written
// again). With an uploader set, queued events are also offered to it in batches and stay queued
// until it reports them accepted; after a restart the events still queued are offered again, so
// a receiver may see an event twice and can tell by its seq. Main thread only.
class AnalyticsLog {
public:
    // False when the event could only be kept in memory (no usable queue file).
    static bool Record(std::string_view service, std::string_view event,
                       std::vector<AnalyticsField> fields = {});

    // Sends a batch (JSON lines, each ending in a newline) somewhere, e.g. an HTTP POST; calls
    // `done(true)` only when the receiver took it (a 2xx answer), at once or on a later frame.
    // A refused batch is offered again 5 s later. An empty uploader stops uploading.
    using Uploader = std::function<void(const std::string& body, std::function<void(bool accepted)> done)>;
    static void SetUploader(Uploader uploader);
    static constexpr std::size_t UploadBatchSize = 100;

    // Moves what is queued to the JSON-lines file now (the frame loop does it once a frame).
    static void Flush();
    // Events still in the queue file.
    static std::size_t PendingCount();

    // Uses `directory` from now on (closing the current files). The default is
    // Application::DataPath(), opened on first use.
    static bool Open(const std::string& directory);
    // Flushes and closes; the next use opens the default.
    static void Close();
    static std::string JsonLinesPath();
    static std::string QueuePath();

    // Every event recorded in this process since the last ClearRecent, for tests and tools.
    static const std::vector<AnalyticsEvent>& Recent();
    static void ClearRecent();
};

} // namespace Engine::Services
