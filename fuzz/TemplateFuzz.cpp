// Scene and template JSON as content and downloads hand it to the builder: parsed, instantiated into
// a running engine, stepped a few frames (physics included) and torn down.
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/LayerMask.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool Setup() {
    // Refused content is the common case here; its error lines would drown libFuzzer's own output.
    Engine::Debug::SetEnabled(false);
    Engine::Debug::SetEchoToStderr(false);
    Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    Engine::Runtime::Reset();
    Engine::Runtime::SetClockMode(Engine::ClockMode::Simulated);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto parsed = Engine::Template::Parse(text, "Fuzz/Template")) {
        if (Engine::Instantiate(parsed)) Engine::Runtime::RunFrames(3);
    }
    Engine::Runtime::Reset();
    return 0;
}
