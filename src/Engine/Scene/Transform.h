#pragma once

#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Component.h"

#include <string_view>

namespace Engine {

// Position, rotation and scale of a scene object, relative to its parent. The hierarchy itself is
// held by the scene objects; Transform offers the usual accessors over it.
class Transform : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, const Quaternion& q);

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    Matrix4x4 LocalToWorldMatrix() const { return WorldMatrix(); }
    Matrix4x4 WorldToLocalMatrix() const { return InverseWorldMatrix(); }
    Vector3 TransformPoint(Vector3 p) const { return WorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return InverseWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return WorldMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta) { SetPosition(Position() + delta); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDeg)); }

    // Hierarchy (in child order).
    Transform* Parent() const;
    Transform* Root() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A child by name or slash path ("Body/Face"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* parent) const;

    // Set whenever the pose of this transform or an ancestor changes; cleared by whoever reads it.
    bool HasChanged() const { return _hasChanged; }
    void SetHasChanged(bool v);

    void Fields(FieldVisitor& visitor) override;

private:
    void MarkChanged();
    // Kept until this transform or one above it changes: the same products as computing them anew,
    // so a cached pose has the same bits.
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& InverseWorldMatrix() const;
    const Quaternion& WorldRotation() const;
    Transform* CachedParent() const;

    enum : unsigned char { kWorldCached = 1, kInverseCached = 2, kRotationCached = 4 };

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    bool _hasChanged = true;
    mutable unsigned char _cached = 0;
    // The parent the caches were made under: a move in the hierarchy that bypassed SetParent drops them.
    mutable const Transform* _cachedUnder = nullptr;
    mutable Matrix4x4 _world;
    mutable Matrix4x4 _inverseWorld;
    mutable Quaternion _worldRotation;
};

} // namespace Engine
