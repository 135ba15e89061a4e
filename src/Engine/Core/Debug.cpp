/*
 * Sends log lines to an optional hook, to stderr and, for errors, to a file. Write drops lines
 * while the logger is disabled; ForceError skips that test and goes straight to Emit, which serves
 * the outputs in turn. The settings and the open file live in one LogState shared by the whole
 * process.
 */
#include "Engine/Core/Debug.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

namespace Engine {

namespace {
constexpr std::uintmax_t kMaxLogFileBytes = 1u << 20;

struct LogState {
    bool enabled = true;
    bool echo = true;
    Debug::Sink sink;
    std::string logPath;
    std::FILE* logFile = nullptr;
    // Keeps a file that could not be opened from being tried again on each error; CloseLog resets
    // it.
    bool logFailed = false;
    ~LogState() { CloseLog(); }
    void CloseLog() {
        if (logFile != nullptr) std::fclose(logFile);
        logFile = nullptr;
        logFailed = false;
    }
};
// Created on first use, so lines logged while other statics are being initialised still find it
// ready.
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Warning:
        return "[warning] ";
    case LogType::Error:
        return "[error] ";
    default:
        return "";
    }
}
std::FILE* OpenLog(LogState& s) {
    if (s.logFile != nullptr || s.logFailed || s.logPath.empty()) return s.logFile;
    std::error_code ec;
    // For a missing file, file_size returns the largest value and sets ec, so the size alone would
    // wrongly ask for a rename.
    if (std::filesystem::file_size(s.logPath, ec) > kMaxLogFileBytes && !ec)
        std::filesystem::rename(s.logPath, s.logPath + ".old", ec);
    s.logFile = std::fopen(s.logPath.c_str(), "a");
    // Said once; the console still gets every line.
    if (s.logFile == nullptr) {
        s.logFailed = true;
        std::fprintf(stderr, "[error] cannot write the log file %s\n", s.logPath.c_str());
    }
    return s.logFile;
}

void WriteToLogFile(LogState& s, std::string_view message) {
    std::FILE* file = OpenLog(s);
    if (file == nullptr) return;
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(file, "%s [error] %.*s\n", stamp, static_cast<int>(message.size()), message.data());
    // Flushed line by line, so the record survives an abort right after it.
    std::fflush(file);
}

void Emit(LogType type, std::string_view message) {
    auto& s = State();
    if (s.sink) s.sink(type, message);
    if (s.echo)
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    if (type == LogType::Error) WriteToLogFile(s, message);
}
} // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::Write(LogType type, std::string_view message) {
    if (!State().enabled) return;
    Emit(type, message);
}

void Debug::ForceError(std::string_view message) {
    Emit(LogType::Error, message);
}

bool Debug::IsEnabled() {
    return State().enabled;
}
void Debug::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
Debug::Sink Debug::SetSink(Sink sink) {
    return std::exchange(State().sink, std::move(sink));
}
void Debug::SetEchoToStderr(bool echo) {
    State().echo = echo;
}
void Debug::SetLogFile(std::string path) {
    auto& s = State();
    // Also clears an earlier failure, so setting the same path again retries it.
    s.CloseLog();
    s.logPath = std::move(path);
}
const std::string& Debug::LogFile() {
    return State().logPath;
}

} // namespace Engine
