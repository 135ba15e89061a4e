#include "Engine/Rendering/RenderSystem.h"

#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Rasterizer.h"
#include "Engine/Rendering/RenderContext.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Scene/Detail/SceneManagerData.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace Engine {

namespace {
// Levels of the hierarchy that decide draw order; deeper ones fall back to registration order.
constexpr int kKeyLength = 12;

struct DrawEntry {
    Renderer* renderer;
    int order;
    std::int64_t depth; // quantised, so that sorting is a strict order
    int keyLength;
    std::uint32_t key[kKeyLength]; // scene, root index, child indices
    int registry;
};

struct State {
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<DrawEntry> entries;
    std::unique_ptr<Rendering::Rasterizer> raster;
    RenderContext context;
    Delegate<void(Rendering::Framebuffer&)> overlay;
    std::unique_ptr<Rendering::FontCache> fonts;
    int drawCount = 0;
};

// Never freed: renderers of scenes torn down at exit still unregister.
State& S() {
    static State* state = new State;
    return *state;
}

std::uint32_t IndexIn(const std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject* object) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return static_cast<std::uint32_t>(i);
    return 0;
}

void FillHierarchyKey(DrawEntry& e, const SceneObject* object) {
    std::uint32_t reversed[64];
    int n = 0;
    const SceneObject* o = object;
    for (; o->Parent() && n < 63; o = o->Parent())
        reversed[n++] = IndexIn(o->Parent()->Children(), o);
    auto* scene = SceneManager::State().Find(o->GetScene().Handle());
    reversed[n++] = scene ? IndexIn(scene->roots, o) : 0;
    e.key[0] = static_cast<std::uint32_t>(o->GetScene().Handle());
    e.keyLength = 1;
    for (int i = n - 1; i >= 0 && e.keyLength < kKeyLength; --i)
        e.key[e.keyLength++] = reversed[i];
}

bool DrawsBefore(const DrawEntry& a, const DrawEntry& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    int n = std::min(a.keyLength, b.keyLength);
    for (int i = 0; i < n; ++i)
        if (a.key[i] != b.key[i]) return a.key[i] < b.key[i];
    // A parent draws before its children.
    if (a.keyLength != b.keyLength) return a.keyLength < b.keyLength;
    return a.registry < b.registry;
}

void DrawCamera(State& s, Camera& camera, Rendering::Framebuffer& target) {
    if (camera.ClearFlags() == CameraClearFlags::SolidColor) target.Clear(camera.BackgroundColor());
    s.context.Begin(*s.raster, camera, target.Width(), target.Height());
    s.entries.clear();
    for (size_t i = 0; i < s.renderers.size(); ++i) {
        Renderer* r = s.renderers[i];
        SceneObject* object = r->GetSceneObject();
        if (!object || r->IsDestroying() || !camera.SeesLayer(object->Layer())) continue;
        float depth = s.context.Depth(object->GetTransform()->Position());
        if (!s.context.IsInDepthRange(depth)) continue;
        DrawEntry& e = s.entries.emplace_back();
        e.renderer = r;
        e.order = r->SortingOrder();
        e.depth = static_cast<std::int64_t>(std::llround(static_cast<double>(depth) * 1e4));
        e.registry = static_cast<int>(i);
        FillHierarchyKey(e, object);
    }
    std::sort(s.entries.begin(), s.entries.end(), DrawsBefore);
    for (auto& e : s.entries) {
        e.renderer->Draw(s.context);
        ++s.drawCount;
    }
}
} // namespace

void RenderSystem::Render(Rendering::Framebuffer& target) {
    auto& s = S();
    s.drawCount = 0;
    if (!s.raster)
        s.raster = std::make_unique<Rendering::Rasterizer>(target);
    else
        s.raster->SetTarget(target);

    // Insertion sort: stable, few cameras, and no buffer to allocate.
    s.cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    for (size_t i = 1; i < s.cameras.size(); ++i)
        for (size_t j = i; j > 0 && s.cameras[j]->Depth() < s.cameras[j - 1]->Depth(); --j)
            std::swap(s.cameras[j], s.cameras[j - 1]);
    if (s.cameras.empty()) target.Clear(Color::Black());
    for (Camera* camera : s.cameras)
        if (camera->IsActiveAndEnabled()) DrawCamera(s, *camera, target);

    s.overlay.Invoke(target);
}

Delegate<void(Rendering::Framebuffer&)>& RenderSystem::OnOverlay() {
    return S().overlay;
}

Rendering::FontCache& RenderSystem::Fonts() {
    auto& s = S();
    if (!s.fonts) s.fonts = std::make_unique<Rendering::FontCache>();
    return *s.fonts;
}

const std::vector<Renderer*>& RenderSystem::Renderers() {
    return S().renderers;
}

int RenderSystem::DrawCount() {
    return S().drawCount;
}

void RenderSystem::Register(Renderer* renderer) {
    if (renderer->_registryIndex >= 0) return;
    auto& list = S().renderers;
    renderer->_registryIndex = static_cast<int>(list.size());
    list.push_back(renderer);
}

void RenderSystem::Unregister(Renderer* renderer) {
    int index = renderer->_registryIndex;
    if (index < 0) return;
    auto& list = S().renderers;
    Renderer* last = list.back();
    list[static_cast<size_t>(index)] = last;
    last->_registryIndex = index;
    list.pop_back();
    renderer->_registryIndex = -1;
}

} // namespace Engine
