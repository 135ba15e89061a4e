// Strokes of the command line: the inline "x,y x,y ..." form, and solution files for "@FILE".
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
    const auto points = Main::Stroke::Parse(argument, error);
    if (data[0] & 1) std::remove(file.c_str());
    Fuzz::Check(points.has_value() == error.empty(), "a stroke with an error, or an error without one");
    if (!points) return 0;
    Fuzz::Check(points->size() <= Main::Stroke::kMaxPoints, "too many stroke points");
    for (const auto& p : *points)
        Fuzz::Check(std::isfinite(p.x) && std::isfinite(p.y), "a stroke point is not finite");
    return 0;
}
