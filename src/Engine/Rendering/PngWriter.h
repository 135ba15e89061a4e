#pragma once

#include <string>

namespace Engine::Rendering {

class Framebuffer;

class PngWriter {
public:
    // Writes the framebuffer as an RGBA PNG file. Logs and returns false when the framebuffer is
    // empty or the file cannot be written.
    static bool Write(const std::string& path, const Framebuffer& frame);
};

} // namespace Engine::Rendering
