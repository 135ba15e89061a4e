#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace Engine::UI {

// The root of a UI tree, drawn over the whole screen above the world (screen-space overlay).
// Canvases draw in ascending sorting order (equal orders in the order they were enabled), each
// with its elements in hierarchy order. The canvas keeps its own Transform at the screen centre,
// scaled by the scale factor, so world positions of UI elements are screen pixels (y up) and one
// canvas unit is ScaleFactor() pixels. A canvas inside another canvas is part of that canvas.
// Serialised fields: sortingOrder, scaleFactor (used when no CanvasScaler is on the object).
class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Canvas units to screen pixels: the CanvasScaler's factor, else the canvas's own.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    // The canvas rectangle in canvas units: the screen size over the scale factor.
    Vector2 Size() const;
    bool IsRootCanvas() const;

    // Places the canvas over the screen and brings the transforms of its elements up to date.
    // Drawing and hit tests call it; game code may call it after changing the layout in code.
    void UpdateLayout();

    // Enabled root canvases on active objects, in draw order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    static void RootCanvasesInDrawOrder(std::vector<Canvas*>& out);

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    void OnDestroyRequested() override;

private:
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    // What the elements were last laid out for; equal values mean they are still in place.
    Vector2 _laidOutSize{-1.0f, -1.0f};
    std::uint64_t _laidOutRevision = ~std::uint64_t{0};
    // Asked thousands of times a frame; kept with the UI revision (and screen size) they hold for.
    mutable std::uint64_t _rootRevision = ~std::uint64_t{0};
    mutable bool _isRoot = true;
    mutable std::uint64_t _factorRevision = ~std::uint64_t{0};
    mutable int _factorWidth = -1, _factorHeight = -1;
    mutable float _factorOwn = 0.0f, _factor = 1.0f;
};

} // namespace Engine::UI
