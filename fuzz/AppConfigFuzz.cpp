// The shipped settings form (content/AppConfig.json), as the reader takes it.
#include "Engine/Core/Debug.h"
#include "FuzzCheck.h"
#include "LoomLib/Config/AppConfigReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once per process, on the first input, so logging is off before
    // anything is parsed.
    static const bool quiet = (Engine::Debug::SetEnabled(false), true);
    (void)quiet;
    using LoomLib::Config::AppConfigReader;
    const auto config =
        AppConfigReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz/AppConfig");
    // Checked for every input, even one that is not valid JSON, so whatever Parse returns must
    // hold parts in 0..1. A NaN fails both comparisons and stops the run too.
    const Engine::Color& c = config.MaxBannerBackgroundColor;
    for (float part : {c.r, c.g, c.b, c.a})
        Fuzz::Check(part >= 0.0f && part <= 1.0f, "banner colour outside 0..1");
    (void)AppConfigReader::IsValidApiKey(config.TenjinApiKey);
    return 0;
}
