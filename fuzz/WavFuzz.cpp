// WAV files as the audio loader reads them from content, decoded as a first play would.
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Debug.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetEnabled(false);
        Engine::Debug::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (auto clip = Engine::AudioClip::LoadWavFromMemory("fuzz.wav", bytes)) {
        const std::vector<float>& samples = clip->Samples();
        // The length told at load is the length played.
        if (samples.size() != clip->FrameCount() * static_cast<std::size_t>(clip->Channels())) std::abort();
        for (float s : samples)
            if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    }
    return 0;
}
