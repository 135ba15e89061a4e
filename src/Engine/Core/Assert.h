#pragma once

// Two tiers of checks, on in every build; both name the condition that must hold. INKGUARD_ASSERT
// is for programming errors the engine cannot go on from: when the condition fails it logs file,
// line and message and aborts. INKGUARD_REFUSE is for calls the engine can turn down safely: it
// logs the same line and returns from the calling function (with the value given after the
// message, if any), leaving everything as it was.

#define INKGUARD_ASSERT(condition, message)                                                                  \
    ((condition) ? static_cast<void>(0)                                                                      \
                 : ::Engine::Detail::AssertFailed(#condition, (message), __FILE__, __LINE__))

#define INKGUARD_REFUSE(condition, message, ...)                                                             \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::Engine::Detail::Refused(#condition, (message), __FILE__, __LINE__);                            \
            return __VA_ARGS__;                                                                              \
        }                                                                                                    \
    } while (false)

namespace Engine::Detail {

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
void Refused(const char* condition, const char* message, const char* file, int line);

} // namespace Engine::Detail
