/*
 * Formats a failed check as one line, "file:line: what (condition): message", and sends it through
 * Debug::ForceError, which ignores the logger's switch. AssertFailed then ends the process, while
 * Refused returns so that the macro can leave the calling function.
 */
#include "Engine/Core/Assert.h"

#include "Engine/Core/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Engine::Detail {

namespace {
std::string Describe(const char* what, const char* condition, const char* message, const char* file,
                     int line) {
    return std::string(file) + ":" + std::to_string(line) + ": " + what + " (" + condition + "): " + message;
}
} // namespace

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    // The logger may be quiet; the reason for an abort always reaches stderr.
    Debug::SetEchoToStderr(true);
    Debug::ForceError(Describe("assertion failed", condition, message, file, line));
    // abort need not flush open streams, so it is done first.
    std::fflush(stderr);
    std::abort();
}

void Refused(const char* condition, const char* message, const char* file, int line) {
    Debug::ForceError(Describe("refused", condition, message, file, line));
}

} // namespace Engine::Detail
