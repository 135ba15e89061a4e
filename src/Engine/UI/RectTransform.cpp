/*
 * Turns anchors, pivot, size and anchored position into a rectangle and a Transform position. A
 * rectangle is worked out from the parent's, climbing until a canvas-driven element or a plain
 * object ends the chain; a change of anchors, pivot or size goes back down to the children through
 * SyncTree. Both the Transform and _anchoredPosition hold the position, and _written tells whether
 * the Transform was moved since the last write. Parent and canvas lookups are cached against
 * revision counters, so a change that affects them has to move a counter.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/Detail/ParentingRevision.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Detail/UiRevision.h"

namespace Engine::UI {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

std::uint64_t& ElementRevision() {
    static std::uint64_t revision = 0;
    return revision;
}
} // namespace

RectTransform::RectTransform() {
    ++ElementRevision();
}

RectTransform::~RectTransform() {
    // Other elements may keep this one as a raw _parentRect; the new revision makes them look it
    // up again before using it.
    ++ElementRevision();
}

void RectTransform::OnDestroyRequested() {
    Component::OnDestroyRequested();
    Detail::BumpUiRevision();
}

std::uint64_t RectTransform::LookupRevision() {
    return LayoutRevision() + Detail::UiRevision();
}

std::uint64_t RectTransform::LayoutRevision() {
    // Reparenting is counted by the Transform: it moves an element under another rectangle.
    return ElementRevision() + Engine::Detail::ParentingRevision();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // The anchored position is left as it is, so the element moves with its new reference point,
    // and the children follow because the size may change too.
    _anchorMin = v;
    SyncTree();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    _anchorMax = v;
    SyncTree();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    SyncTree();
}
void RectTransform::SetPivot(Vector2 v) {
    _pivot = v;
    SyncTree();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
    SyncTree();
}

Vector2 RectTransform::AnchoredPosition() const {
    const Transform* t = GetTransform();
    // Before the first sync the Transform holds nothing written from here, so the stored value is
    // the one that counts.
    if (!t || !_synced || IsDrivenByCanvas()) return _anchoredPosition;
    Vector3 p = t->LocalPosition();
    Vector2 local(p.x, p.y);
    // A pending direct move is converted on the fly without being stored, which keeps this getter
    // const.
    return local == _written ? _anchoredPosition : local - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync(); // keeps a pending direct move from overriding the new value
    _anchoredPosition = v;
    // Sync is enough here: a child's rectangle depends on this element's size and pivot, not on
    // its position.
    Sync();
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(_sizeDelta, Vector2(1.0f, 1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Read before anything changes, since both offsets derive from the same size and position.
    const Vector2 max = OffsetMax();
    SetCorners(v, max);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 min = OffsetMin();
    SetCorners(min, v);
}

void RectTransform::SetCorners(Vector2 min, Vector2 max) {
    // Takes over a pending direct move first; otherwise the SyncTree below would find it and
    // overwrite the position set here.
    Sync();
    _sizeDelta = max - min;
    // Corners (10, 10) and (110, 60) with the pivot at (0.5, 0.5) give sizeDelta (100, 50) and
    // anchored position (60, 35).
    _anchoredPosition = min + Vector2::Scale(_sizeDelta, _pivot);
    SyncTree();
}

bool RectTransform::IsDrivenByCanvas() const {
    const std::uint64_t revision = Detail::CanvasHierarchyRevision();
    if (revision == _drivenRevision) return _driven;
    const Canvas* canvas = GetComponent<Canvas>();
    _driven = canvas && canvas->IsRootCanvas();
    // Without an object the answer is not kept, so it is worked out again once the component is
    // attached.
    if (GetSceneObject()) _drivenRevision = revision;
    return _driven;
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = GetSceneObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::GetRect() const {
    if (IsDrivenByCanvas()) {
        Vector2 size = GetComponent<Canvas>()->Size();
        // Centred on the origin whatever the pivot says: an 800 x 600 canvas gives (-400, -300,
        // 800, 600).
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    return RectIn(ParentRect());
}

const RectTransform* RectTransform::ParentRectTransform() const {
    const std::uint64_t revision = LookupRevision();
    if (revision == _parentRevision) return _parentRect;
    const SceneObject* self = GetSceneObject();
    const SceneObject* parent = self ? self->Parent() : nullptr;
    _parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // A missing parent rectangle is cached as nullptr as well; only a component without an object
    // goes uncached.
    if (self) _parentRevision = revision;
    return _parentRect;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* rect = ParentRectTransform();
    // Under a plain object the element hangs on a point.
    return rect ? rect->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    // With a 200 x 100 parent whose lower-left corner is (-100, -50), anchors (0, 0) to (1, 0) and
    // a centred pivot, the lerp is (0.5, 0) and the reference is (0, -50).
    return parent.Min() + Vector2::Scale(parent.Size(), Lerp(_anchorMin, _anchorMax, _pivot));
}

void RectTransform::Sync() {
    Transform* t = GetTransform();
    if (!t || IsDrivenByCanvas()) return;
    SyncTo(*t, AnchorReference());
}

void RectTransform::SyncTo(Transform& transform, Vector2 reference) {
    Transform* t = &transform;
    Vector3 p = t->LocalPosition();
    Vector2 local(p.x, p.y);
    TakeOverDirectMove(reference, local);
    Vector2 want = reference + _anchoredPosition;
    // Writes just on a difference, or the first time, and keeps z, which layout does not use.
    if (!_synced || want != local) t->SetLocalPosition({want.x, want.y, p.z});
    _written = want;
    _synced = true;
}

void RectTransform::TakeOverDirectMove(Vector2 reference, Vector2 local) {
    if (_synced && local != _written) {
        _anchoredPosition = local - reference;
        _written = local;
    }
}

void RectTransform::SyncTree() {
    if (!GetSceneObject()) return;
    SyncTree(ParentRect());
}

// Each element's rectangle depends on its parent's alone (not on positions), so it is worked out once
// on the way down instead of again up the whole chain for every element.
void RectTransform::SyncTree(const Rect& parentRect) {
    Rect own;
    Transform* t = GetTransform();
    if (IsDrivenByCanvas()) {
        own = GetRect();
    } else {
        if (t) {
            Vector2 reference =
                parentRect.Min() + Vector2::Scale(parentRect.Size(), Lerp(_anchorMin, _anchorMax, _pivot));
            SyncTo(*t, reference);
        }
        own = RectIn(parentRect);
    }
    // The walk stops at a child without a RectTransform; elements below such a child hang on a
    // point, so this change does not reach their rectangles.
    for (auto& child : GetSceneObject()->Children())
        if (auto* rect = child->GetComponent<RectTransform>()) rect->SyncTree(own);
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // Anchors 0 to 1 across a 200 wide parent with sizeDelta -20 give a width of 180, and a pivot
    // of 0.5 puts the left edge at -90.
    Vector2 size = Vector2::Scale(parent.Size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Fields(FieldVisitor& v) {
    // Layout no longer runs every frame, so a move made through the Transform is taken over here.
    if (!v.IsReading())
        if (const Transform* t = GetTransform(); t && !IsDrivenByCanvas()) {
            Vector3 p = t->LocalPosition();
            TakeOverDirectMove(AnchorReference(), {p.x, p.y});
        }
    v.Field("anchorMin", _anchorMin);
    v.Field("anchorMax", _anchorMax);
    v.Field("pivot", _pivot);
    v.Field("anchoredPosition", _anchoredPosition);
    v.Field("sizeDelta", _sizeDelta);
    // Loaded values bypass the setters and their SyncTree, so the revision asks the canvases to
    // lay out again.
    if (v.IsReading()) ++ElementRevision();
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::RectTransform);

} // namespace Engine::UI
