#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Rect.h"

#include <cstdint>

namespace Engine::UI {

class Canvas;

// The rectangle of a UI element, beside its object's Transform. Anchors are fractions of the parent
// rectangle (the parent object's RectTransform, or the canvas); the pivot is a fraction of this
// rectangle and is where the Transform's local origin sits, so scale and rotation act about it.
//
//   size           = parentSize * (anchorMax - anchorMin) + sizeDelta
//   local position = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//
// The anchored position is kept in the Transform's local x and y: setting either one moves the
// element, and a resized parent keeps the anchored position. The rectangle of a root canvas's own
// object is driven by the canvas.
// Serialised fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.
class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    // Anchors on one point (anchorMin = anchorMax): sizeDelta is the size itself.
    void SetAnchors(Vector2 min, Vector2 max);
    // The lower-left and upper-right corners relative to their anchors (the lower-left anchor and the
    // upper-right one). Setting one moves that corner alone: the size and the anchored position
    // change, the other corner stays.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // In this element's local space (the pivot at the origin), in canvas units.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // The root canvas above (or on) this element; nullptr outside any canvas.
    Canvas* GetCanvas() const;

    // Writes the anchored position into the Transform, first taking over a move made through the
    // Transform itself. Children follow with SyncTree.
    void Sync();
    void SyncTree();
    // Changes whenever an element is made, loaded, removed or moves to another parent; canvases
    // lay out again only when it (or their size) changed.
    static std::uint64_t LayoutRevision();
    // Changes also when an element is about to be destroyed: for those who keep a found rectangle.
    static std::uint64_t LookupRevision();

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnDestroyRequested() override;

private:
    void SyncTree(const Rect& parentRect);
    const RectTransform* ParentRectTransform() const;
    void SyncTo(Transform& transform, Vector2 reference);
    Rect RectIn(const Rect& parent) const;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    void SetCorners(Vector2 min, Vector2 max);
    bool IsDrivenByCanvas() const;
    void TakeOverDirectMove(Vector2 reference, Vector2 local);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    // The local x, y written last; a different value means the Transform was moved directly.
    Vector2 _written;
    bool _synced = false;
    // Whether a root canvas drives this rectangle, as of the canvas revision kept beside it.
    mutable std::uint64_t _drivenRevision = ~std::uint64_t{0};
    mutable bool _driven = false;
    // The parent object's rectangle, as of the lookup revision kept beside it.
    mutable std::uint64_t _parentRevision = ~std::uint64_t{0};
    mutable const RectTransform* _parentRect = nullptr;
};

} // namespace Engine::UI
