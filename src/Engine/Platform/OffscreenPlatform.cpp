/*
 * Counts and copies presented frames in memory; Shutdown drops them, so a screenshot has to be
 * saved before it.
 */
#include "Engine/Platform/OffscreenPlatform.h"

#include "Engine/Core/Debug.h"
#include "Engine/Rendering/PngWriter.h"

namespace Engine::Platform {

bool OffscreenPlatform::Initialize(int width, int height, const std::string& title) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("OffscreenPlatform: bad framebuffer size " + std::to_string(width) + "x" +
                        std::to_string(height));
        return false;
    }
    return true;
}

void OffscreenPlatform::Present(const Rendering::Framebuffer& frame) {
    // A copy is needed because Display draws its next frame into the same framebuffer.
    _last = frame;
    ++_presented;
}

void OffscreenPlatform::Shutdown() {
    _last = {};
    _presented = 0;
}

bool OffscreenPlatform::SaveScreenshot(const std::string& path) const {
    // Keeps a missing frame, logged here, apart from a failed write, which comes back from
    // PngWriter.
    if (!HasFrame()) {
        Debug::LogError("OffscreenPlatform: no frame to save to '" + path + "'");
        return false;
    }
    return Rendering::PngWriter::Write(path, _last);
}

} // namespace Engine::Platform
