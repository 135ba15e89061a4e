#include "Engine/Rendering/RenderSystem.h"

#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Detail/SignatureHash.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Rasterizer.h"
#include "Engine/Rendering/RenderContext.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Scene/Detail/SceneManagerData.h"
#include "Engine/Scene/SceneManager.h"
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

// The leading draws of a camera that keep their signatures, drawn once and copied in later frames.
// Far backgrounds are many large translucent layers that never change; blending them again every
// frame would be most of a frame's work.
struct Layer {
    std::uint64_t hash = 0; // camera and the first `count` draws
    int count = 0;          // 0: nothing kept
    Rendering::Framebuffer pixels;
    std::vector<std::uint64_t> seen; // the signed prefix of the last frame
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
    bool keepLayers = true;
    std::vector<std::pair<const Camera*, Layer>> layers;
    std::vector<std::uint64_t> prefix; // hash of the camera and the first i + 1 draws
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

Layer& LayerOf(State& s, const Camera* camera) {
    for (auto& [owner, layer] : s.layers)
        if (owner == camera) return layer;
    return s.layers.emplace_back(camera, Layer{}).second;
}

// What the camera itself contributes to the pixels of its first draws.
std::uint64_t CameraSignature(const Camera& camera, const Rendering::Framebuffer& target) {
    Rendering::SignatureHash hash;
    hash.Add(&camera);
    hash.Add(camera.GetTransform()->LocalToWorldMatrix());
    hash.Add(camera.Orthographic());
    hash.Add(camera.OrthographicSize());
    hash.Add(camera.FieldOfView());
    hash.Add(camera.Aspect());
    hash.Add(camera.BackgroundColor());
    hash.Add(target.Width());
    hash.Add(target.Height());
    return hash.Value();
}

// Signs the leading draws; returns how many could be signed.
int SignPrefix(State& s, std::uint64_t seed) {
    s.prefix.clear();
    Rendering::SignatureHash hash;
    hash.Add(seed);
    for (const DrawEntry& e : s.entries) {
        std::uint64_t signature = 0;
        if (!e.renderer->DrawSignature(signature)) break;
        hash.Add(signature);
        s.prefix.push_back(hash.Value());
    }
    return static_cast<int>(s.prefix.size());
}

void DrawEntries(State& s, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        s.entries[i].renderer->Draw(s.context);
        ++s.drawCount;
    }
}

void DrawCamera(State& s, Camera& camera, Rendering::Framebuffer& target) {
    const bool clears = camera.ClearFlags() == CameraClearFlags::SolidColor;
    if (clears) target.Clear(camera.BackgroundColor());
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

    // Only a camera that clears starts from pixels of its own, so only its draws can be kept.
    if (!clears || !s.keepLayers) {
        DrawEntries(s, 0, s.entries.size());
        return;
    }
    Layer& layer = LayerOf(s, &camera);
    const int signedCount = SignPrefix(s, CameraSignature(camera, target));
    std::size_t next = 0;
    const bool used = layer.count > 0 && layer.count <= signedCount &&
                      s.prefix[layer.count - 1] == layer.hash && layer.pixels.Width() == target.Width() &&
                      layer.pixels.Height() == target.Height();
    if (used) {
        std::copy_n(layer.pixels.Words(), static_cast<std::size_t>(target.Width()) * target.Height(),
                    target.Words());
        next = static_cast<std::size_t>(layer.count);
    }
    // The part of the prefix that held still since the last frame is kept, when it is new or longer.
    const auto [still, unused] =
        std::mismatch(s.prefix.begin(), s.prefix.end(), layer.seen.begin(), layer.seen.end());
    const int stillCount = static_cast<int>(still - s.prefix.begin());
    if (stillCount > 0 && (!used || stillCount > layer.count)) {
        DrawEntries(s, next, static_cast<std::size_t>(stillCount));
        layer.pixels = target;
        layer.count = stillCount;
        layer.hash = s.prefix[stillCount - 1];
        next = static_cast<std::size_t>(stillCount);
    }
    layer.seen = s.prefix;
    DrawEntries(s, next, s.entries.size());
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
    // Layers of cameras that are gone.
    std::erase_if(s.layers, [&](const auto& entry) {
        return std::find(s.cameras.begin(), s.cameras.end(), entry.first) == s.cameras.end();
    });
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

void RenderSystem::SetKeepLayers(bool keep) {
    S().keepLayers = keep;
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
