/*
 * Animates a number on a label from one value to another. The public overloads work out the start,
 * the step and the wait, then start a private routine on the label itself. That routine shows the
 * current value, waits and adds the step until the target is reached or the duration has passed,
 * and finishes by writing the exact target. Overloads without a start value parse it from the
 * label's present text. Numbers appear whole, rounded by FormatFraction or shortened by
 * AppendUnit.
 */
#include "LoomLib/Extensions/TextExtentions.h"

#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Runtime/Time.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace LoomLib::Extensions {

namespace {
// Seconds used by the overloads that read their start from the label, whatever duration they are
// passed.
constexpr float kShortDuration = 0.2f;
// One entry per group of three digits after the leading one. The largest 64-bit number has 20
// digits and reaches "E", so the index stays inside the table.
constexpr std::array<const char*, 8> kUnits{"K", "M", "G", "T", "P", "E", "Z", "Y"};

// A prefix or suffix that is not there is simply skipped. The result points into the caller's text
// and must not outlive it.
std::string_view Strip(std::string_view text, std::string_view prefix, std::string_view suffix) {
    if (!prefix.empty() && text.starts_with(prefix)) text.remove_prefix(prefix.size());
    if (!suffix.empty() && text.ends_with(suffix)) text.remove_suffix(suffix.size());
    return text;
}

// Succeeds only if the whole text is a number in range; an empty text or leftover characters give
// 0.
template <class T> T ParseOrZero(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return T{};
    return value;
}

float ParseFloatOrZero(std::string_view text) {
    // strtof needs a terminated string, which a view does not promise, hence the copy.
    std::string s(text);
    if (s.empty()) return 0.0f;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() ? v : 0.0f;
}

// A routine runs on the label; an inactive one cannot run it (and a missing one is a caller bug).
bool CanRun(Engine::UI::Text* self) {
    if (!self) {
        Engine::Debug::LogError("NumberAnimation: no label");
        return false;
    }
    if (!self->GetSceneObject() || !self->GetSceneObject()->ActiveInHierarchy()) {
        Engine::Debug::LogError("NumberAnimation: " + self->Name() + " is inactive; the count-up is dropped");
        return false;
    }
    return true;
}
} // namespace

// A step is a fiftieth of the distance, truncated, and at least 1 in size: 0 to 120 gives 2, 0 to
// -30 gives -1.
std::int32_t TextExtentions::WholeStep(std::int32_t from, std::int32_t to) {
    // Widened first, because the distance between two 32-bit values can exceed 32 bits.
    std::int64_t diff = static_cast<std::int64_t>(to) - from;
    if (diff == 0) return 0;
    if (diff <= -50 || diff >= 50) return static_cast<std::int32_t>(diff / 50);
    return diff > 0 ? 1 : -1;
}

void TextExtentions::StartWhole(Engine::UI::Text* self, float duration, std::int32_t from, std::int32_t to,
                                const std::string& prefix, const std::string& suffix) {
    std::int32_t add = WholeStep(from, to);
    // With equal values no routine starts and the label keeps its text.
    if (add == 0 || !CanRun(self)) return;
    // The step is never larger than the distance, so this is at least 1 and the division below is
    // valid. From 0 to 120 in steps of 2 makes 60 waits, each a sixtieth of the duration.
    std::int64_t steps = (static_cast<std::int64_t>(to) - from) / add;
    float waitTime = std::fabs(duration / static_cast<float>(steps));
    self->StartRoutine(_NumberAnimation(self, duration, from, to, waitTime, add, prefix, suffix));
}

void TextExtentions::NumberAnimation(Engine::UI::Text* self, float, std::int32_t to,
                                     const std::string& suffix) {
    if (!self) return;
    auto from = ParseOrZero<std::int32_t>(Strip(self->GetText(), "", suffix));
    NumberAnimation(self, kShortDuration, from, to, suffix);
}

void TextExtentions::NumberAnimation(Engine::UI::Text* self, float duration, std::int32_t from,
                                     std::int32_t to, const std::string& suffix) {
    StartWhole(self, duration, from, to, "", suffix);
}

void TextExtentions::NumberAnimation(Engine::UI::RichText* self, float, float to, const std::string& format,
                                     const std::string& prefix, const std::string& suffix) {
    if (!self) return;
    // The prefix and suffix must be the ones the label was written with; otherwise the parse fails
    // and the count starts from 0.
    float from = ParseFloatOrZero(Strip(self->GetText(), prefix, suffix));
    NumberAnimation(self, kShortDuration, from, to, format, prefix, suffix);
}

void TextExtentions::NumberAnimation(Engine::UI::RichText* self, float duration, float from, float to,
                                     const std::string& format, const std::string& prefix,
                                     const std::string& suffix) {
    // Equal values are not turned away here: the routine then skips its loop and writes the target
    // in the requested format.
    if (!CanRun(self)) return;
    // A falling count takes fiftieths too, so that it moves and ends on `to` like a rising one.
    float add = (to - from) / 50.0f;
    float waitTime = std::fabs(duration / 50.0f);
    self->StartRoutine(_NumberAnimation(self, duration, from, to, waitTime, add, format, prefix, suffix));
}

void TextExtentions::NumberAnimation(Engine::UI::RichText* self, float, std::int32_t to,
                                     const std::string& prefix, const std::string& suffix) {
    if (!self) return;
    auto from = ParseOrZero<std::int32_t>(Strip(self->GetText(), prefix, suffix));
    NumberAnimation(self, kShortDuration, from, to, prefix, suffix);
}

void TextExtentions::NumberAnimation(Engine::UI::RichText* self, float duration, std::int32_t from,
                                     std::int32_t to, const std::string& prefix, const std::string& suffix) {
    StartWhole(self, duration, from, to, prefix, suffix);
}

void TextExtentions::NumberAnimationWithUnit(Engine::UI::RichText* self, float, std::uint64_t to) {
    if (!self) return;
    // The label is parsed without regard to units, so "500" starts from 500 but "1.2K" starts from
    // 0.
    NumberAnimationWithUnit(self, kShortDuration, ParseOrZero<std::uint64_t>(self->GetText()), to);
}

void TextExtentions::NumberAnimationWithUnit(Engine::UI::RichText* self, float duration, std::uint64_t from,
                                             std::uint64_t to) {
    // Returning on equal values also keeps the difference above 0, which the division for the wait
    // relies on.
    if (from == to || !CanRun(self)) return;
    std::uint64_t diff = to - from; // wraps for a falling count, which then shows `to` at once
    std::uint64_t add = diff < 50 ? 1 : diff / 50;
    float waitTime = std::fabs(duration / static_cast<float>(diff / add));
    self->StartRoutine(_NumberAnimationWithUnit(self, duration, from, to, waitTime, add));
}

void TextExtentions::SetNumberWithUnit(Engine::UI::RichText* self, std::uint64_t number) {
    if (self) self->SetText(AppendUnit(number));
}

// Shortens a number above 1000 to at most one decimal and a unit, cutting off instead of rounding
// up: 12345 becomes "12.3K" and 999999 becomes "999.9K". 1000 itself stays "1000", while 1001
// becomes "1K".
std::string TextExtentions::AppendUnit(std::uint64_t number) {
    std::string digits = std::to_string(number);
    if (number <= 1000) return digits;
    const std::size_t len = digits.size();
    // The number of three-digit groups after the leading one; at least 1, as four digits or more
    // get here.
    const std::size_t a = (len - 1) / 3;
    // Keeps the leading group and the next three digits. For 1234567, a is 2 and the head is 1234,
    // which the next line turns into 1.2.
    const std::uint64_t head = std::stoull(digits.substr(0, len - 3 * a + 3));
    const float value = static_cast<float>(std::floor(static_cast<double>(head) * 10.0 / 1000.0) / 10.0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    std::string text = buffer;
    // There is exactly one decimal, so a final 0 means ".0", and both characters go.
    if (text.back() == '0') text.resize(text.size() - 2);
    return text + kUnits[a - 1];
}

// Rounds to the decimals named by the format, then drops trailing zeros: 2.5 with "F2" passes
// through "2.50" and ends as "2.5". A bare "F" or a format of another kind means two decimals; an
// empty format skips the rounding.
std::string TextExtentions::FormatFraction(float value, const std::string& format) {
    int decimals = 2;
    if (format.size() >= 1 && (format[0] == 'F' || format[0] == 'f')) {
        decimals = format.size() > 1 ? ParseOrZero<int>(std::string_view(format).substr(1)) : 2;
    } else if (format.empty()) {
        decimals = -1;
    }
    double rounded = value;
    if (decimals >= 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        rounded = std::strtod(buffer, nullptr);
    }
    char out[64];
    auto [end, ec] = std::to_chars(out, out + sizeof out, rounded);
    if (ec != std::errc()) return std::to_string(rounded);
    std::string text(out, end);
    // A small negative such as -0.001 rounds to minus zero, which would otherwise show a stray
    // sign.
    return text == "-0" ? "0" : text;
}

// The texts are taken by value because the routine outlives the call that started it.
Engine::Routine TextExtentions::_NumberAnimation(Engine::UI::Text* self, float duration, std::int32_t from,
                                                 std::int32_t to, float waitTime, std::int32_t add,
                                                 std::string prefix, std::string suffix) {
    const double start = Engine::Time::UnscaledTimeAsDouble();
    std::int32_t current = from;
    auto notReached = [&] { return add > 0 ? current < to : current > to; };
    // The second condition caps the run in unscaled time, so waits that last longer than requested
    // do not stretch the count.
    while (notReached() && Engine::Time::UnscaledTimeAsDouble() - start < duration) {
        self->SetText(prefix + std::to_string(current) + suffix);
        co_await Engine::WaitForSeconds(waitTime);
        current += add;
    }
    // Needed because steps can miss the target: from 0 to 149 in steps of 2 the loop shows 148,
    // passes to 150 and stops.
    self->SetText(prefix + std::to_string(to) + suffix);
}

Engine::Routine TextExtentions::_NumberAnimation(Engine::UI::RichText* self, float duration, float from,
                                                 float to, float waitTime, float add, std::string format,
                                                 std::string prefix, std::string suffix) {
    const double start = Engine::Time::UnscaledTimeAsDouble();
    float current = from;
    // A step of 0 counts as reached; without that case the comparison would depend on a value that
    // no longer moves.
    auto notReached = [&] { return add > 0 ? current < to : add < 0 ? current > to : false; };
    while (notReached() && Engine::Time::UnscaledTimeAsDouble() - start < duration) {
        self->SetText(prefix + FormatFraction(current, format) + suffix);
        co_await Engine::WaitForSeconds(waitTime);
        current += add;
    }
    self->SetText(prefix + FormatFraction(to, format) + suffix);
}

Engine::Routine TextExtentions::_NumberAnimationWithUnit(Engine::UI::RichText* self, float duration,
                                                         std::uint64_t from, std::uint64_t to, float waitTime,
                                                         std::uint64_t add) {
    const double start = Engine::Time::UnscaledTimeAsDouble();
    std::uint64_t current = from;
    // Unsigned steps only go up, so a target below the start skips the loop and is written
    // directly.
    while (current < to && Engine::Time::UnscaledTimeAsDouble() - start < duration) {
        self->SetText(AppendUnit(current));
        co_await Engine::WaitForSeconds(waitTime);
        current += add;
    }
    self->SetText(AppendUnit(to));
}

} // namespace LoomLib::Extensions
