// Play scripts, as a tester or a tool writes them.
#include "Main/PlayScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = Main::PlayScript::Parse(text, "fuzz", error);
    // Every step a script holds can be described in a report.
    if (script)
        for (const auto& step : script->Steps())
            (void)step.Describe();
    return 0;
}
