#include "Engine/Core/Debug.h"

#include <cstdio>
#include <utility>

namespace Engine {

namespace {
struct LogState {
    bool enabled = true;
    bool echo = true;
    Debug::Sink sink;
};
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
void Emit(LogType type, std::string_view message) {
    auto& s = State();
    if (s.sink) s.sink(type, message);
    if (s.echo)
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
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

} // namespace Engine
