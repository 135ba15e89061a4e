#pragma once

#include "Engine/Runtime/Routine.h"

#include <cstdint>
#include <string>

namespace Engine::UI {
class RichText;
class Text;
} // namespace Engine::UI

namespace LoomLib::Extensions {

// Count-ups on labels: the text steps from one number to another within a bounded time, as a
// routine of the label itself (so the label must be active). The forms without `from` read the
// start from the label (an unreadable text counts as 0) and always take 0.2 s, whatever duration is
// passed. The last text shown is always exactly `to`.
class TextExtentions {
public:
    static void NumberAnimation(Engine::UI::Text* self, float duration, std::int32_t to,
                                const std::string& suffix);
    static void NumberAnimation(Engine::UI::Text* self, float duration, std::int32_t from, std::int32_t to,
                                const std::string& suffix);
    static void NumberAnimation(Engine::UI::RichText* self, float duration, float to,
                                const std::string& format, const std::string& prefix,
                                const std::string& suffix);
    static void NumberAnimation(Engine::UI::RichText* self, float duration, float from, float to,
                                const std::string& format, const std::string& prefix,
                                const std::string& suffix);
    static void NumberAnimation(Engine::UI::RichText* self, float duration, std::int32_t to,
                                const std::string& prefix, const std::string& suffix);
    static void NumberAnimation(Engine::UI::RichText* self, float duration, std::int32_t from,
                                std::int32_t to, const std::string& prefix, const std::string& suffix);
    static void NumberAnimationWithUnit(Engine::UI::RichText* self, float duration, std::uint64_t to);
    static void NumberAnimationWithUnit(Engine::UI::RichText* self, float duration, std::uint64_t from,
                                        std::uint64_t to);
    static void SetNumberWithUnit(Engine::UI::RichText* self, std::uint64_t number);

    // 1000 and below as they are; above, one truncated decimal and a unit letter: 1550 -> "1.5K",
    // 1000000 -> "1M", 12345678 -> "12.3M".
    static std::string AppendUnit(std::uint64_t number);

    // The step of a whole-number count-up: 0 when there is nothing to count.
    static std::int32_t WholeStep(std::int32_t from, std::int32_t to);
    // `format` ("F2": two decimals) applied, then the shortest text of the rounded value (2.50 -> 2.5).
    static std::string FormatFraction(float value, const std::string& format);

private:
    static Engine::Routine _NumberAnimation(Engine::UI::Text* self, float duration, std::int32_t from,
                                            std::int32_t to, float waitTime, std::int32_t add,
                                            std::string prefix, std::string suffix);
    static Engine::Routine _NumberAnimation(Engine::UI::RichText* self, float duration, float from, float to,
                                            float waitTime, float add, std::string format, std::string prefix,
                                            std::string suffix);
    static Engine::Routine _NumberAnimationWithUnit(Engine::UI::RichText* self, float duration,
                                                    std::uint64_t from, std::uint64_t to, float waitTime,
                                                    std::uint64_t add);
    static void StartWhole(Engine::UI::Text* self, float duration, std::int32_t from, std::int32_t to,
                           const std::string& prefix, const std::string& suffix);
};

} // namespace LoomLib::Extensions
