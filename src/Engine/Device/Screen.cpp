/*
 * Stores the screen's size, density, safe area and orientation in one shared object and checks
 * what the platform reports before keeping it. Safe area and orientation are optional overrides:
 * while unset, they are computed from the current size on each call. Set the size before the safe
 * area, since a new size discards the old area.
 */
#include "Engine/Device/Screen.h"

#include "Engine/Core/Debug.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace Engine {

namespace {
struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    bool fullScreen = false;
    float dpi = Screen::DefaultDpi;
    std::uint64_t revision = 0;
    std::optional<ScreenRect> safeArea;
    std::optional<ScreenOrientation> orientation;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
// NaN and both infinities become lo, so an infinite width ends as 0, not as the full screen.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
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
    auto& s = State();
    // Compared before the new size is stored. Switching only fullScreen keeps both the revision
    // and the safe area.
    if (s.width != width || s.height != height) {
        ++s.revision;
        s.safeArea.reset();
    }
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
}

std::uint64_t Screen::Revision() {
    return State().revision;
}

ScreenRect Screen::SafeArea() {
    const auto& s = State();
    if (s.safeArea) return *s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(ScreenRect area) {
    const auto& s = State();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    ScreenRect r;
    r.x = Clamp(area.x, 0.0f, w);
    r.y = Clamp(area.y, 0.0f, h);
    // Uses the clamped x, so the limit cannot be negative and the area stays on screen: on a width
    // of 750, x 700 with width 100 is cut to 50.
    r.width = Clamp(area.width, 0.0f, w - r.x);
    r.height = Clamp(area.height, 0.0f, h - r.y);
    State().safeArea = r;
}

ScreenOrientation Screen::Orientation() {
    const auto& s = State();
    if (s.orientation) return *s.orientation;
    return s.height >= s.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}

void Screen::ClearOrientation() {
    State().orientation.reset();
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
