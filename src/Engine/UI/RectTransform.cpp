#include "Engine/UI/RectTransform.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"

namespace Engine::UI {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
} // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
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
    if (!t || !_synced || IsDrivenByCanvas()) return _anchoredPosition;
    Vector3 p = t->LocalPosition();
    Vector2 local(p.x, p.y);
    return local == _written ? _anchoredPosition : local - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync(); // keeps a pending direct move from overriding the new value
    _anchoredPosition = v;
    Sync();
}

bool RectTransform::IsDrivenByCanvas() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = GetSceneObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::GetRect() const {
    Vector2 size;
    Vector2 pivot = _pivot;
    if (IsDrivenByCanvas()) {
        size = GetComponent<Canvas>()->Size();
        pivot = {0.5f, 0.5f};
    } else {
        Rect parent = ParentRect();
        size = Vector2::Scale(parent.Size(), _anchorMax - _anchorMin) + _sizeDelta;
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    const SceneObject* self = GetSceneObject();
    const SceneObject* parent = self ? self->Parent() : nullptr;
    const RectTransform* rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // Under a plain object the element hangs on a point.
    return rect ? rect->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    return parent.Min() + Vector2::Scale(parent.Size(), Lerp(_anchorMin, _anchorMax, _pivot));
}

void RectTransform::Sync() {
    Transform* t = GetTransform();
    if (!t || IsDrivenByCanvas()) return;
    Vector2 reference = AnchorReference();
    Vector3 p = t->LocalPosition();
    Vector2 local(p.x, p.y);
    if (_synced && local != _written) _anchoredPosition = local - reference;
    Vector2 want = reference + _anchoredPosition;
    if (!_synced || want != local) t->SetLocalPosition({want.x, want.y, p.z});
    _written = want;
    _synced = true;
}

void RectTransform::SyncTree() {
    if (!GetSceneObject()) return;
    Sync();
    for (auto& child : GetSceneObject()->Children())
        if (auto* rect = child->GetComponent<RectTransform>()) rect->SyncTree();
}

void RectTransform::Fields(FieldVisitor& v) {
    v.Field("anchorMin", _anchorMin);
    v.Field("anchorMax", _anchorMax);
    v.Field("pivot", _pivot);
    v.Field("anchoredPosition", _anchoredPosition);
    v.Field("sizeDelta", _sizeDelta);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::RectTransform);

} // namespace Engine::UI
