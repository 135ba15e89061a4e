#include "Engine/Device/Screen.h"

#include "Engine/Core/Debug.h"

#include <string>

namespace Engine {

namespace {
struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    bool fullScreen = false;
    float dpi = Screen::DefaultDpi;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
} // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
bool Screen::FullScreen() {
    return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen: refused resolution " + std::to_string(width) + " x " +
                        std::to_string(height));
        return;
    }
    State() = {width, height, fullScreen, State().dpi};
}

float Screen::Dpi() {
    return State().dpi;
}

void Screen::SetDpi(float dpi) {
    // NaN fails this test too.
    if (!(dpi > 0.0f)) {
        Debug::LogError("Screen: refused dpi " + std::to_string(dpi));
        return;
    }
    State().dpi = dpi;
}

} // namespace Engine
