#pragma once

#include "Engine/Core/Debug.h"

#include <string>
#include <utility>
#include <vector>

namespace Tests {

// Collects the log lines of one type written while it lives, then restores the previous hook.
class LogCapture {
public:
    explicit LogCapture(Engine::LogType type = Engine::LogType::Error) {
        _previous = Engine::Debug::SetSink([this, type](Engine::LogType t, std::string_view line) {
            if (t == type) _lines.emplace_back(line);
        });
    }
    ~LogCapture() { Engine::Debug::SetSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }

private:
    Engine::Debug::Sink _previous;
    std::vector<std::string> _lines;
};

} // namespace Tests
