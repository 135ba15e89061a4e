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
    if (stbi_write_png(path.c_str(), frame.Width(), frame.Height(), 4, frame.Data(), frame.Stride()) == 0) {
        Debug::ForceError("PngWriter: cannot write '" + path + "'");
        return false;
    }
    return true;
}

} // namespace Engine::Rendering
