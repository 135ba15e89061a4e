// Strokes of the command line: the inline "x,y x,y | x,y ..." form, and solution files for "@FILE".
#include "FuzzCheck.h"
#include "Main/Stroke.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string argument = text;
    static const std::string file = "/tmp/inkguard-stroke-fuzz-" + std::to_string(getpid()) + ".json";
    // The first byte picks the form, so both share one corpus.
    if (data[0] & 1) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) return 0;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        argument = "@" + file;
    }
    std::string error;
    const auto lines = Main::Stroke::Parse(argument, error);
    if (data[0] & 1) std::remove(file.c_str());
    Fuzz::Check(lines.has_value() == error.empty(), "a stroke with an error, or an error without one");
    if (!lines) return 0;
    Fuzz::Check(Main::Stroke::PointCount(*lines) <= Main::Stroke::kMaxPoints, "too many stroke points");
    Fuzz::Check(lines->size() <= Main::Stroke::kMaxStrokes, "too many strokes");
    for (const auto& line : *lines) {
        Fuzz::Check(line.after >= 0.0f && line.after <= Main::Stroke::kMaxAfter, "a wait out of bounds");
        for (const auto& p : line.points)
            Fuzz::Check(std::isfinite(p.x) && std::isfinite(p.y), "a stroke point is not finite");
    }
    // Drawing them must not trip either: every event comes no sooner than the one before.
    const auto events = Main::Stroke::Script(*lines, 1.0f / 60.0f);
    for (std::size_t i = 1; i < events.size(); ++i)
        Fuzz::Check(events[i].time >= events[i - 1].time, "stroke events out of order");
    return 0;
}
