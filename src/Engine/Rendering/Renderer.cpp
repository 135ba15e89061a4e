/*
 * Holds the state renderers have in common, such as materials, tint and sorting order, and joins
 * the render system's list on enable and leaves it on disable or destruction. Slot 0 of the
 * material list is the one that tinting and the single-material accessors use.
 */
#include "Engine/Rendering/Renderer.h"

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/RenderSystem.h"

namespace Engine {

namespace {
std::uint64_t g_nextSerial = 1;
} // namespace

Renderer::Renderer() : _materials(1), _serial(g_nextSerial++) {}

Renderer::~Renderer() {
    // Does nothing when OnDisable has already taken the renderer off the list.
    RenderSystem::Unregister(this);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Engine::Material>> materials) {
    _materials = std::move(materials);
}

std::shared_ptr<Material> Renderer::Material() {
    auto shared = SharedMaterial();
    // Slot 0 already holds this renderer's own copy, so repeated calls return the same one; after
    // SetSharedMaterial puts in another, the next call copies that.
    if (shared && shared == _instance) return _instance;
    _instance = shared ? std::make_shared<Engine::Material>(*shared) : std::make_shared<Engine::Material>();
    SetSharedMaterial(_instance);
    return _instance;
}

Color Renderer::EffectiveTint() const {
    const Engine::Material* m = _materials.empty() ? nullptr : _materials.front().get();
    return m ? _tint * m->Color() : _tint;
}

void Renderer::Fields(FieldVisitor& v) {
    v.Field("sortingOrder", _sortingOrder);
    v.Field("tint", _tint);
    // One material is the common case; "materials" sets every slot.
    if (v.IsReading() && v.Has("material")) {
        std::shared_ptr<Engine::Material> m;
        v.Field("material", m);
        SetSharedMaterial(std::move(m));
    }
    v.Field("materials", _materials);
}

void Renderer::OnEnable() {
    RenderSystem::Register(this);
}

void Renderer::OnDisable() {
    RenderSystem::Unregister(this);
}

} // namespace Engine
