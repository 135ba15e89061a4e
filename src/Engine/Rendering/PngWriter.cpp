#include "Engine/Rendering/PngWriter.h"

#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Framebuffer.h"

// libstb ships the implementation compiled in; only the declarations are wanted here.
#include <stb/stb_image_write.h>

namespace Engine::Rendering {

bool PngWriter::Write(const std::string& path, const Framebuffer& frame) {
    if (frame.IsEmpty()) {
        Debug::ForceError("PngWriter: nothing to write to '" + path + "': the framebuffer is empty");
        return false;
    }
    // The fastest deflate level: tools and tests take many screenshots, and the files come out
    // hardly larger for pictures of flat shapes.
    stbi_write_png_compression_level = 1;
    if (stbi_write_png(path.c_str(), frame.Width(), frame.Height(), 4, frame.Data(), frame.Stride()) == 0) {
        Debug::ForceError("PngWriter: cannot write '" + path + "'");
        return false;
    }
    return true;
}

} // namespace Engine::Rendering
