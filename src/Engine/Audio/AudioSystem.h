#pragma once

#include "Engine/Audio/IAudioBackend.h"

#include <memory>

namespace Engine::Audio {

// The process's one sound backend. Until a device backend is set it is a SilentAudioBackend, so
// sound calls always have somewhere to go. Main thread only.
class AudioSystem {
public:
    // Null goes back to a fresh silent backend. Voices of the old backend end with it.
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);
    static IAudioBackend& Backend();
    // Run by the frame loop in its services stage with the unscaled delta; tests may call it directly.
    static void Update(float unscaledDelta);
};

} // namespace Engine::Audio
