// WAV files as the audio loader reads them from content.
#include "Engine/Audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (auto clip = Engine::AudioClip::LoadWavFromMemory("fuzz.wav", bytes))
        (void)clip->Length();
    return 0;
}
