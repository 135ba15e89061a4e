#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/ShapeList.h"
#include "Engine/Rendering/Bounds.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine {

class PhysicsMaterial2D;
class Rigidbody2D;

// Base of the 2D colliders. A collider joins the nearest enabled Rigidbody2D on its object or a
// parent; without one it is static. Its shapes follow the object's world transform, scale included.
// Changed fields take effect before the next step or query. A disabled collider has no shapes and
// reports nothing.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Moves the shapes in the object's local space.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    // Mass per unit area, for bodies that use auto mass.
    float Density() const { return _density; }
    void SetDensity(float density);
    // nullptr: the body's material, else friction 0.4 and no bounce.
    const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

    // The body the shapes belong to; nullptr for a static collider.
    Rigidbody2D* AttachedRigidbody() const;
    // World-space box around the shapes (z: the object's); a point at the object when there are none.
    Engine::Bounds Bounds() const;
    // The point of the shapes nearest to `position`; `position` itself when inside or when there are
    // no shapes.
    Vector2 ClosestPoint(Vector2 position) const;
    bool OverlapPoint(Vector2 point) const;
    // Box2D fixtures built for this collider.
    int ShapeCount() const;

    void Fields(FieldVisitor& visitor) final;
    void OnEnable() final;
    void OnDisable() final;

protected:
    // The shapes in the collider's local space, before the offset.
    virtual void BuildShapes(ShapeList& shapes) const = 0;
    virtual void ShapeFields(FieldVisitor& visitor) = 0;
    // Subclasses call this when a shape field changes.
    void ShapeChanged();

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld2D;

    void Rebuild();
    void DestroyShapes();
    // Forgets fixtures that Box2D already freed with their body.
    void DropShapes();
    Rigidbody2D* FindRigidbody() const;
    ShapeList::Affine LocalToBody(const Rigidbody2D* body) const;
    void SyncTransform();
    void ApplyMaterial();
    const PhysicsMaterial2D* EffectiveMaterial() const;

    bool _isTrigger = false;
    Vector2 _offset;
    float _density = 1.0f;
    std::shared_ptr<PhysicsMaterial2D> _sharedMaterial;

    bool _live = false;  // enabled and active: shapes wanted
    bool _dirty = false; // waiting in the world's rebuild list
    Rigidbody2D* _attached = nullptr;
    b2Body* _ownBody = nullptr; // the static body of a collider without a rigid body
    std::vector<b2Fixture*> _fixtures;
    ShapeList::Affine _builtWith; // local → body space of the current shapes
    const PhysicsMaterial2D* _materialSeen = nullptr;
    std::uint64_t _materialVersion = 0;
    bool _reachRefused = false; // said once until the shapes fit again
};

} // namespace Engine
