/*
 * Gathers the graphics of each canvas into a flat list and draws that list over the finished world
 * frame. Walk goes down the object tree depth first, combining group alpha, button tint, grey and
 * press shrink on the way, and Collect returns the result in draw order. DrawAll runs from the
 * overlay hook and updates each canvas's layout before collecting, because the walk starts from
 * the canvas transform as it stands. Positions stay in screen pixels with y up until DrawAll turns
 * them into framebuffer pixels.
 */
#include "Engine/UI/CanvasRenderer.h"

#include "Engine/Device/Screen.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Rasterizer.h"
#include "Engine/Rendering/RenderSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/DrawContext.h"
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

using Rendering::Affine2D;

namespace {
// Passed down by value, so what an object adds reaches its own subtree and never its siblings.
struct WalkState {
    Affine2D press; // screen to screen: the shrink of pressed buttons above
    float alpha = 1.0f;
    Color tint = Color::White();
    float grey = 0.0f;
    bool blocks = true;
};

// The translation is read from m[3], and everything to do with z is dropped, since the UI is flat.
Affine2D ToAffine(const Matrix4x4& m) {
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
}

// `world` is the object's local-to-world matrix, handed down so that each object multiplies once (as
// Transform::LocalToWorldMatrix does, in the same order) instead of once for every level above it.
void Walk(SceneObject* object, const Matrix4x4& world, WalkState state,
          std::vector<CanvasRenderer::Visit>& out) {
    // Returning here also skips the children, so an inactive or dying object hides its whole
    // subtree.
    if (!object->ActiveSelf() || object->IsDestroying()) return;
    if (auto* group = object->GetComponent<CanvasGroup>()) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Blocking can only be switched off on
        // the way down, so an inner group cannot turn it back on.
        state.alpha *= group->Alpha();
        state.blocks = state.blocks && group->BlocksRaycasts();
    }
    const Affine2D raw = ToAffine(world);
    if (auto* button = object->GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
        float k = button->PressScale();
        if (k != 1.0f) {
            Vector2 pivot = raw.Apply({0.0f, 0.0f});
            // Read from the right, the new part moves the pivot to the origin, scales by k and
            // moves it back, so the button shrinks in place. With the pivot at (100, 50) and k =
            // 0.9, a point at (200, 50) lands on (190, 50).
            state.press = Affine2D::Translation(pivot) * Affine2D::Scale({k, k}) *
                          Affine2D::Translation(-pivot) * state.press;
        }
        state.tint = state.tint * button->Tint();
        // Grey takes the strongest value instead of adding up: 0.5 above 0.3 stays 0.5.
        state.grey = std::max(state.grey, button->Greyness());
    }
    // Walked every drawn frame: no list of the graphics is made.
    for (const auto& component : object->Components()) {
        auto* graphic = Detail::ComponentCast<Graphic>(component.get());
        // A disabled graphic drops out alone; the object's other components and its children are
        // still visited.
        if (!graphic || graphic->IsDestroying() || !graphic->IsActiveAndEnabled()) continue;
        out.push_back({graphic, state.press * raw, raw, state.alpha, state.tint, state.grey, state.blocks});
    }
    // Children come after the object's own graphics and so draw over them.
    for (auto& child : object->Children()) {
        const Transform* t = child->GetTransform();
        Walk(child.get(), world * Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()),
             state, out);
    }
}
} // namespace

// The UI draws over every finished world frame.
[[maybe_unused]] static const bool g_overlayHooked = [] {
    // The bool exists only so that this subscription runs once, during static initialisation.
    RenderSystem::OnOverlay() += [](Rendering::Framebuffer& frame) { CanvasRenderer::DrawAll(frame); };
    return true;
}();

Rendering::FontCache& CanvasRenderer::Fonts() {
    return RenderSystem::Fonts();
}

Affine2D CanvasRenderer::LocalToScreen(const Transform* transform) {
    if (!transform) return {};
    return ToAffine(transform->LocalToWorldMatrix());
}

// Undoes LocalToScreen by inverting the 2 by 2 part. With scale 2 and translation (100, 50),
// screen point (120, 70) gives local (10, 10). On false, `local` is left untouched.
bool CanvasRenderer::ScreenToLocal(const Transform* transform, Vector2 screen, Vector2& local) {
    if (!transform) return false;
    const Affine2D m = LocalToScreen(transform);
    const float det = m.Determinant();
    // Written as a negated comparison so that a NaN determinant is refused as well.
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;
    const float x = screen.x - m.tx, y = screen.y - m.ty;
    local = {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
    return true;
}

std::vector<CanvasRenderer::Visit> CanvasRenderer::Collect(Canvas& canvas) {
    std::vector<Visit> out;
    Collect(canvas, out);
    return out;
}

void CanvasRenderer::Collect(Canvas& canvas, std::vector<Visit>& out) {
    out.clear();
    if (SceneObject* root = canvas.GetSceneObject())
        Walk(root, root->GetTransform()->LocalToWorldMatrix(), {}, out);
}

void CanvasRenderer::DrawAll(Rendering::Framebuffer& target) {
    // The screen size is a divisor below, so a screen without area must stop here.
    if (target.IsEmpty() || Screen::Width() <= 0 || Screen::Height() <= 0) return;
    // Kept between frames with its buffers, as are the lists below: a frame allocates nothing.
    static Rendering::Rasterizer raster(target);
    // The static is built with the target of the first call only, so each later frame has to point
    // it at its own framebuffer.
    raster.SetTarget(target);
    const float kx = static_cast<float>(target.Width()) / static_cast<float>(Screen::Width());
    const float ky = static_cast<float>(target.Height()) / static_cast<float>(Screen::Height());
    // Flips y while scaling. With a screen 1000 high and a framebuffer 500 high, ky is 0.5: screen
    // y 1000 lands on row 0 and screen y 0 on row 500.
    const Affine2D screenToPixels{kx, 0.0f, 0.0f, -ky, 0.0f, static_cast<float>(Screen::Height()) * ky};
    static std::vector<Canvas*> canvases;
    static std::vector<Visit> visits;
    Canvas::RootCanvasesInDrawOrder(canvases);
    for (Canvas* canvas : canvases) {
        canvas->UpdateLayout();
        Collect(*canvas, visits);
        for (const Visit& visit : visits) {
            DrawContext context;
            context.raster = &raster;
            context.fonts = &Fonts();
            context.toPixels = screenToPixels * visit.toScreen;
            context.alpha = visit.alpha;
            context.tint = visit.tint;
            context.grey = visit.grey;
            if (context.alpha > 0.0f) visit.graphic->Draw(context);
        }
    }
}

} // namespace Engine::UI
