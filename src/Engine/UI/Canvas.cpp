#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
} // namespace

float Canvas::ScaleFactor() const {
    float factor = _scaleFactor;
    if (auto* scaler = GetComponent<CanvasScaler>())
        factor = scaler->ComputeScaleFactor(
            {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void Canvas::SetScaleFactor(float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Debug::LogError("Canvas '" + Name() + "': scale factor must be positive");
        return;
    }
    _scaleFactor = factor;
}

Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = GetSceneObject() ? GetSceneObject()->Parent() : nullptr; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    Transform* t = GetTransform();
    if (!t || !IsRootCanvas()) return;
    const float s = ScaleFactor();
    const Vector3 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f);
    if (!(t->Position() == centre)) t->SetPosition(centre);
    if (!(t->Rotation() == Quaternion::Identity())) t->SetRotation(Quaternion::Identity());
    if (!(t->LocalScale() == Vector3(s, s, 1.0f))) t->SetLocalScale({s, s, 1.0f});
    if (auto* rect = GetComponent<RectTransform>()) rect->SyncTree();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : EnabledCanvases())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && !c->IsBeingDestroyed()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->_sortingOrder < b->_sortingOrder; });
    return out;
}

void Canvas::Fields(FieldVisitor& v) {
    v.Field("sortingOrder", _sortingOrder);
    v.Field("scaleFactor", _scaleFactor);
    if (v.IsReading() && !(_scaleFactor > 0.0f && std::isfinite(_scaleFactor))) {
        Debug::LogError("Canvas '" + Name() + "': scaleFactor must be positive; using 1");
        _scaleFactor = 1.0f;
    }
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetSceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
    UpdateLayout();
    EventSystem::EnsureExists(GetSceneObject()->GetScene());
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

void Canvas::LateUpdate() {
    UpdateLayout();
    // The scene that held the event system may have been unloaded.
    EventSystem::EnsureExists(GetSceneObject()->GetScene());
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::Canvas);

} // namespace Engine::UI
