/*
 * Keeps each root canvas fitted to the screen and lists the root canvases in drawing order.
 * Enabled canvases register in a shared list; each one updates its layout on enabling and again in
 * every LateUpdate. Scale factor, root status and layout are cached against revision counters, so
 * an unchanged frame costs little more than comparisons.
 */
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Detail/UiRevision.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::UI {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
    // Holds bare pointers, so a canvas must leave the list before it is destroyed; OnDisable does
    // that.
    static std::vector<Canvas*> list;
    return list;
}
} // namespace

Canvas::Canvas() {
    // A canvas that comes or goes can change which canvases below it are roots, so the revision
    // moves on creation, on a destroy request and on destruction.
    Detail::BumpCanvasRevision();
}

Canvas::~Canvas() {
    Detail::BumpCanvasRevision();
}

void Canvas::OnDestroyRequested() {
    Behaviour::OnDestroyRequested();
    Detail::BumpCanvasRevision();
}

float Canvas::ScaleFactor() const {
    const int width = Screen::Width(), height = Screen::Height();
    const std::uint64_t revision = Detail::UiRevision();
    // The own factor is part of the key because SetScaleFactor bumps no revision. Comparing bits
    // lets even a NaN match itself.
    if (revision == _factorRevision && width == _factorWidth && height == _factorHeight &&
        std::memcmp(&_factorOwn, &_scaleFactor, sizeof(float)) == 0)
        return _factor;
    float factor = _scaleFactor;
    // A scaler on the same object replaces the own factor instead of multiplying it.
    if (auto* scaler = GetComponent<CanvasScaler>())
        factor = scaler->ComputeScaleFactor({static_cast<float>(width), static_cast<float>(height)});
    // Size() divides by this value, so it must stay finite and positive.
    _factor = std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
    _factorRevision = revision;
    _factorWidth = width;
    _factorHeight = height;
    _factorOwn = _scaleFactor;
    return _factor;
}

void Canvas::SetScaleFactor(float factor) {
    // The negated comparison also catches NaN. A refused value leaves the old factor in place.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Debug::LogError("Canvas '" + Name() + "': scale factor must be positive");
        return;
    }
    _scaleFactor = factor;
}

Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    // The size in canvas units: a 1920x1080 screen at factor 1.5 gives 1280x720.
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::IsRootCanvas() const {
    const std::uint64_t revision = Detail::CanvasHierarchyRevision();
    if (revision == _rootRevision) return _isRoot;
    _isRoot = true;
    // Starts at the parent, as the canvas's own object would always match.
    for (const SceneObject* o = GetSceneObject() ? GetSceneObject()->Parent() : nullptr; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) {
            _isRoot = false;
            break;
        }
    // Not kept before the canvas is on an object: attaching it changes no count.
    if (GetSceneObject()) _rootRevision = revision;
    return _isRoot;
}

void Canvas::UpdateLayout() {
    Transform* t = GetTransform();
    // A nested canvas is left alone; its place comes from the layout of the canvas above it.
    if (!t || !IsRootCanvas()) return;
    const float s = ScaleFactor();
    const Vector3 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f);
    // Each setter is called only on a difference, so a canvas already in place isn't changed anew
    // every frame.
    if (!(t->Position() == centre)) t->SetPosition(centre);
    if (!(t->Rotation() == Quaternion::Identity())) t->SetRotation(Quaternion::Identity());
    if (!(t->LocalScale() == Vector3(s, s, 1.0f))) t->SetLocalScale({s, s, 1.0f});
    // Setters lay out their own subtree at once; what is left is a new screen size or scale, and
    // elements made, removed or moved to another parent since the last time.
    const Vector2 size = Size();
    const std::uint64_t revision = RectTransform::LayoutRevision();
    if (size == _laidOutSize && revision == _laidOutRevision) return;
    if (auto* rect = GetComponent<RectTransform>()) rect->SyncTree();
    _laidOutSize = size;
    // Read again after the sync, because storing the earlier value would cause another sync next
    // time if the sync itself moved the count.
    _laidOutRevision = RectTransform::LayoutRevision();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    RootCanvasesInDrawOrder(out);
    return out;
}

void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& out) {
    // Clearing a vector keeps its capacity, so a caller that passes the same one each frame rarely
    // allocates.
    out.clear();
    for (Canvas* c : EnabledCanvases())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && !c->IsBeingDestroyed()) out.push_back(c);
    // A stable insertion sort: there are few canvases, and std::stable_sort takes a buffer from the heap.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->_sortingOrder < out[j - 1]->_sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

void Canvas::Fields(FieldVisitor& v) {
    v.Field("sortingOrder", _sortingOrder);
    v.Field("scaleFactor", _scaleFactor);
    // Checked only when reading, since loaded data bypasses SetScaleFactor.
    if (v.IsReading() && !(_scaleFactor > 0.0f && std::isfinite(_scaleFactor))) {
        Debug::LogError("Canvas '" + Name() + "': scaleFactor must be positive; using 1");
        _scaleFactor = 1.0f;
    }
}

void Canvas::Awake() {
    // Layout is done through the RectTransform, so one is added if the object has none.
    if (!GetComponent<RectTransform>()) GetSceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
    // Laid out at once, so the canvas has its size before its first LateUpdate.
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
