#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Renderer.h"

#include <cstdint>

namespace Engine {

// Draws the triangles of the MeshFilter on the same object, projected by the camera, in the
// renderer's tint times the material colour, with the mesh's vertex colours when it has them.
//
// An outline follows the silhouette of the drawn triangles (what the camera sees of them),
// outside it, so that a flat line reads against any background; a shadow repeats the silhouette
// below it. Both are in framebuffer pixels. The material's properties, when it has them, win over
// the fields: floats "_OutlineWidth" and "_ShadowOffset" (pixels, downward), colours
// "_OutlineColor" and "_ShadowColor". The outline takes the renderer's tint, the shadow only its
// alpha; neither takes the material colour.
class MeshRenderer : public Renderer {
public:
    bool UseVertexColors() const { return _useVertexColors; }
    void SetUseVertexColors(bool use) { _useVertexColors = use; }
    float OutlineWidth() const { return _outlineWidth; }
    Color OutlineColor() const { return _outlineColor; }
    void SetOutline(Color color, float widthPixels) {
        _outlineColor = color;
        _outlineWidth = widthPixels;
    }
    float ShadowOffset() const { return _shadowOffset; }
    Color ShadowColor() const { return _shadowColor; }
    void SetShadow(Color color, float offsetPixels) {
        _shadowColor = color;
        _shadowOffset = offsetPixels;
    }

    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& v) override;

private:
    bool _useVertexColors = true;
    float _outlineWidth = 0.0f;
    Color _outlineColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    float _shadowOffset = 0.0f;
    Color _shadowColor = Color(0.0f, 0.0f, 0.0f, 0.15f);

    // The outline of the last draw and what it was made from.
    Rendering::Path _outline;
    std::uint64_t _outlineKey = 0;
};

} // namespace Engine
