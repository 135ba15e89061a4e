/*
 * Derives world poses from local position, rotation and scale by combining them with the parent's,
 * walking the hierarchy that the scene objects hold. Changes to local values end in MarkChanged,
 * which drops the cached matrices and rotation of the transform and its whole subtree; the const
 * getters rebuild them on demand, so a burst of changes costs no matrix work until a read. World
 * setters convert into the parent's space first. Two process-wide counters rise with reparentings
 * and pose changes, so a reader can detect change by comparing a remembered value.
 */
#include "Engine/Scene/Transform.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/Detail/ParentingRevision.h"
#include "Engine/Scene/SceneObject.h"

#include <algorithm>

namespace Engine {

namespace {
std::uint64_t& Reparentings() {
    static std::uint64_t count = 0;
    return count;
}

std::uint64_t& PoseChanges() {
    static std::uint64_t count = 0;
    return count;
}
} // namespace

std::uint64_t Detail::ParentingRevision() {
    return Reparentings();
}

std::uint64_t Detail::PoseRevision() {
    return PoseChanges();
}

// Raising the flag counts as a pose change but keeps the caches and does not reach the children;
// clearing it leaves the counter alone, so acknowledging a change does not look like a new one.
void Transform::SetHasChanged(bool v) {
    _hasChanged = v;
    if (v) ++PoseChanges();
}

// Descendants hold products that include this pose, so the walk must reach the entire subtree. The
// counter rises once for each transform visited: a parent with three leaf children adds 4.
void Transform::MarkChanged() {
    _hasChanged = true;
    _cached = 0;
    ++PoseChanges();
    SceneObject* object = GetSceneObject();
    if (!object) return;
    for (auto& child : object->Children())
        child->GetTransform()->MarkChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Rotate multiplies onto the stored value, so normalising here stops rounding errors from
    // building up over repeated calls.
    _localRotation = q.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkChanged();
}

Transform* Transform::Parent() const {
    SceneObject* object = GetSceneObject();
    return object && object->Parent() ? object->Parent()->GetTransform() : nullptr;
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent())
        t = p;
    return const_cast<Transform*>(t);
}

Transform* Transform::CachedParent() const {
    Transform* parent = Parent();
    if (parent != _cachedUnder) {
        _cached = 0;
        _cachedUnder = parent;
    }
    return parent;
}

const Matrix4x4& Transform::WorldMatrix() const {
    Transform* parent = CachedParent();
    if (!(_cached & kWorldCached)) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        // The parent stands on the left, so the local transform applies first: with an unrotated,
        // unscaled parent at x = 10, a local x of 1 gives a world x of 11.
        _world = parent ? parent->WorldMatrix() * local : local;
        _cached |= kWorldCached;
    }
    return _world;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
    // WorldMatrix comes first because it may clear the cache bits when the parent has changed;
    // testing kInverseCached earlier could accept an inverse made under another parent.
    const Matrix4x4& world = WorldMatrix();
    if (!(_cached & kInverseCached)) {
        _inverseWorld = world.Inverse();
        _cached |= kInverseCached;
    }
    return _inverseWorld;
}

const Quaternion& Transform::WorldRotation() const {
    Transform* parent = CachedParent();
    if (!(_cached & kRotationCached)) {
        _worldRotation = parent ? parent->WorldRotation() * _localRotation : _localRotation;
        _cached |= kRotationCached;
    }
    return _worldRotation;
}

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return WorldRotation();
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? Quaternion::Inverse(parent->WorldRotation()) * q : q);
}

// Multiplies component by component up to the root, with no account of rotation, so under a
// rotated and unevenly scaled parent the result is an approximation.
Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
    // The same values as SetPosition then SetRotation, with one walk of the children.
    Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(p) : p;
    _localRotation = (parent ? Quaternion::Inverse(parent->WorldRotation()) * q : q).Normalized();
    MarkChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject* object = GetSceneObject();
    if (!object) return;
    SceneObject* newParent = parent ? parent->GetSceneObject() : nullptr;
    if (newParent == object->Parent()) return;
    // Refuse cycles: the new parent may not sit below this object.
    if (parent && parent->IsChildOf(this)) return;
    // These three go through the current parent, so they must be read before Reparent replaces it.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    bool wasActive = object->ActiveInHierarchy();
    Scene scene = newParent ? newParent->GetScene() : object->GetScene();
    object->Reparent(newParent, scene.Handle());
    ++Reparentings();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // A zero parent scale cannot be divided out, so the world value is kept: 6 under 2 gives
        // 3, 6 under 0 stays 6.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    } else {
        MarkChanged();
    }
    object->OnActiveChanged(wasActive);
}

int Transform::ChildCount() const {
    SceneObject* object = GetSceneObject();
    return object ? static_cast<int>(object->Children().size()) : 0;
}

Transform* Transform::GetChild(int index) const {
    SceneObject* object = GetSceneObject();
    if (!object || index < 0 || index >= static_cast<int>(object->Children().size())) return nullptr;
    return object->Children()[index]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* object = GetSceneObject();
    SceneObject* found = object ? object->FindChild(path) : nullptr;
    return found ? found->GetTransform() : nullptr;
}

// Zero is also the answer when there is no object or it is not found in the list, so it does not
// prove first place.
int Transform::GetSiblingIndex() const {
    SceneObject* object = GetSceneObject();
    if (!object) return 0;
    if (SceneObject* parent = object->Parent()) {
        auto& list = parent->Children();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == object) return static_cast<int>(i);
        return 0;
    }
    auto roots = object->GetScene().GetRootObjects();
    auto it = std::find(roots.begin(), roots.end(), object);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    SceneObject* object = GetSceneObject();
    if (!object) return;
    object->Reparent(object->Parent(), object->GetScene().Handle(), std::max(index, 0));
}

void Transform::SetAsLastSibling() {
    SceneObject* object = GetSceneObject();
    if (!object) return;
    object->Reparent(object->Parent(), object->GetScene().Handle(), -1);
}

bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == parent) return true;
    return false;
}

// Rotation passes through Euler angles; rotationZ is visited after rotation so that it replaces
// the Z angle alone. A single MarkChanged covers the direct writes.
void Transform::Fields(FieldVisitor& visitor) {
    visitor.Field("position", _localPosition, ContentLimits::kLengthRange);
    Vector3 euler = _localRotation.EulerAngles();
    visitor.Field("rotation", euler);
    // 2D content usually gives only the angle about Z.
    if (visitor.Has("rotationZ")) visitor.Field("rotationZ", euler.z);
    _localRotation = Quaternion::Euler(euler);
    visitor.Field("scale", _localScale, ContentLimits::kScaleRange);
    MarkChanged();
}

INKGUARD_REGISTER_COMPONENT(Engine::Transform);

} // namespace Engine
