#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Material;
class RenderContext;

// Something the cameras draw. A renderer is drawn while it is enabled and its object is active:
// it joins the render system on enable and leaves on disable, so no frame walks the scene.
//
// Cameras draw their renderers by ascending sorting order, then from far to near (depth of the
// object's origin in front of the camera), then in hierarchy order. What a renderer draws is
// multiplied by its tint and by the colour of the material in slot 0 (a renderer without one draws
// in its own colours); see each renderer for the details. A new renderer has one empty slot.
class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    // Slot 0; nullptr when empty or there are no slots.
    std::shared_ptr<Engine::Material> SharedMaterial() const;
    // Sets slot 0, adding it when there are no slots.
    void SetSharedMaterial(std::shared_ptr<Engine::Material> material);
    const std::vector<std::shared_ptr<Engine::Material>>& Materials() const { return _materials; }
    void SetMaterials(std::vector<std::shared_ptr<Engine::Material>> materials);
    // This renderer's own copy of slot 0, made on first use (a copy of the shared material, or a
    // new white one), so changing it leaves other renderers alone.
    std::shared_ptr<Engine::Material> Material();

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // The tint times slot 0's colour.
    Color EffectiveTint() const;

    bool IsRegistered() const { return _registryIndex >= 0; }
    // Unique over the process, unlike an address that a later renderer may reuse.
    std::uint64_t Serial() const { return _serial; }

    // Draws for one camera; called by the render system only, between a camera's clear and the
    // next camera.
    virtual void Draw(RenderContext& context) = 0;

    // A number that changes whenever what Draw would put on screen changes (its transform included;
    // the camera is the render system's part). False when the renderer cannot tell, or is about to
    // change: then it is drawn every frame. Leading draws that keep their numbers are drawn once
    // into a layer that later frames copy.
    virtual bool DrawSignature(std::uint64_t& signature) const { return false; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::vector<std::shared_ptr<Engine::Material>> _materials;
    std::shared_ptr<Engine::Material> _instance; // what Material() handed out, while slot 0 holds it
    int _sortingOrder = 0;
    Color _tint = Color::White();
    int _registryIndex = -1;
    std::uint64_t _serial;
};

} // namespace Engine
