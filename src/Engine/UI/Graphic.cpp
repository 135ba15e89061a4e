#include "Engine/UI/Graphic.h"

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Detail/UiRevision.h"
#include "Engine/UI/RectTransform.h"

#include <vector>

namespace Engine::UI {

// Hit targets are kept per canvas: a graphic made or destroyed makes them stale.
Graphic::Graphic() {
    Detail::BumpUiRevision();
}

Graphic::~Graphic() {
    Detail::BumpUiRevision();
}

void Graphic::OnDestroyRequested() {
    Behaviour::OnDestroyRequested();
    Detail::BumpUiRevision();
}

RectTransform* Graphic::GetRectTransform() const {
    const std::uint64_t revision = RectTransform::LookupRevision();
    if (revision == _rectRevision) return _rect;
    _rect = GetComponent<RectTransform>();
    if (GetSceneObject()) _rectRevision = revision;
    return _rect;
}

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->GetCanvas() : nullptr;
}

bool Graphic::HitTest(Vector2 localPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->GetRect().Contains(localPoint);
}

void Graphic::Awake() {
    if (!GetRectTransform()) GetSceneObject()->AddComponent<RectTransform>();
    // Placed at once, so that code running before the next layout pass reads true world positions.
    std::vector<RectTransform*> chain;
    for (SceneObject* o = GetSceneObject(); o; o = o->Parent())
        if (auto* rect = o->GetComponent<RectTransform>()) chain.push_back(rect);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Sync();
}

void Graphic::GraphicFields(FieldVisitor& v) {
    v.Field("color", _color);
    v.Field("raycastTarget", _raycastTarget);
}

} // namespace Engine::UI
