#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Log, Warning, Error };

// The game's logger. Lines go to stderr while enabled; a capture hook sees every line that is
// written, so tests can assert on them.
class Debug {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // The game enables its logger only in development builds; errors of the engine itself are
    // always written (see ForceError).
    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    // For engine faults that must reach the console whatever the switch says.
    static void ForceError(std::string_view message);

    // Installs a hook that receives every enabled line; returns the previous hook.
    static Sink SetSink(Sink sink);
    static void SetEchoToStderr(bool echo);

    // Error lines (forced ones too) are also appended to this file, so that a player's build keeps
    // a record of what went wrong. Opened on the first line; a file past 1 MiB is started afresh
    // (the old one kept as FILE.old). An empty path stops it.
    static void SetLogFile(std::string path);
    static const std::string& LogFile();
};

} // namespace Engine
