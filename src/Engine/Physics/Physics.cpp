/*
 * Answers ray casts by testing each registered box in turn, with no spatial index, so the cost
 * grows with the number of boxes. Raycast filters by enabled state and layer, then IntersectBox
 * does the geometry in the box's own space, and the nearest entry wins. The list is shared by the
 * whole program and holds plain pointers, so a box must be unregistered before it is destroyed.
 */
#include "Engine/Physics/Physics.h"

#include "Engine/Math/Matrix4x4.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
// Built on first use, so a collider may register during static initialisation.
std::vector<BoxCollider*>& Boxes() {
    static std::vector<BoxCollider*> boxes;
    return boxes;
}

float Determinant3(const Matrix4x4& m) {
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

// Slab test in the box's local space. The ray is mapped by an affine transform, so the parameter
// along it is still the world distance. Returns the entry distance and the local face normal.
bool IntersectBox(const BoxCollider& box, const Ray& ray, float& distance, Vector3& normal) {
    Transform* t = box.GetTransform();
    Matrix4x4 world = t->LocalToWorldMatrix();
    // Without an inverse the ray cannot be taken into local space.
    if (std::fabs(Determinant3(world)) < 1e-18f) return false; // squashed flat by a zero scale
    Matrix4x4 inverse = world.Inverse();
    Vector3 o = inverse.MultiplyPoint3x4(ray.origin);
    Vector3 d = inverse.MultiplyVector(ray.direction);
    Vector3 c = box.Center();
    Vector3 s = box.Size();
    // The absolute size keeps lo at or below hi when a side is negative.
    const float lo[3] = {c.x - std::fabs(s.x) * 0.5f, c.y - std::fabs(s.y) * 0.5f,
                         c.z - std::fabs(s.z) * 0.5f};
    const float hi[3] = {c.x + std::fabs(s.x) * 0.5f, c.y + std::fabs(s.y) * 0.5f,
                         c.z + std::fabs(s.z) * 0.5f};
    const float oa[3] = {o.x, o.y, o.z};
    const float da[3] = {d.x, d.y, d.z};
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses when outside them,
        // and otherwise the other axes decide. This also avoids dividing by zero.
        if (std::fabs(da[i]) < 1e-12f) {
            if (oa[i] < lo[i] || oa[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - oa[i]) / da[i];
        float t2 = (hi[i] - oa[i]) / da[i];
        float sign = -1.0f; // entering through the low face
        // For a side from -0.5 to 0.5, a ray from -2 going up gets 1.5 and 2.5 and enters the low
        // face. From 2 going down it gets 2.5 and 1.5, so they are swapped and the normal points
        // up.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is inside the box only once it is inside all three slabs, so the latest entry
        // and the earliest exit count.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A negative entry also means a box wholly behind the origin. An origin exactly on a face it
    // enters gives 0 and is a hit.
    if (enterAxis < 0 || tEnter < 0.0f) return false; // parallel inside, or starting inside
    distance = tEnter;
    float n[3] = {0, 0, 0};
    n[enterAxis] = enterSign;
    // Normals map by the inverse transpose.
    normal = Vector3(n[0] * inverse.Get(0, 0) + n[1] * inverse.Get(1, 0) + n[2] * inverse.Get(2, 0),
                     n[0] * inverse.Get(0, 1) + n[1] * inverse.Get(1, 1) + n[2] * inverse.Get(2, 1),
                     n[0] * inverse.Get(0, 2) + n[1] * inverse.Get(1, 2) + n[2] * inverse.Get(2, 2))
                 .Normalized();
    return true;
}
} // namespace

void Physics::Register(BoxCollider* collider) {
    auto& boxes = Boxes();
    if (std::find(boxes.begin(), boxes.end(), collider) == boxes.end()) boxes.push_back(collider);
}

void Physics::Unregister(BoxCollider* collider) {
    std::erase(Boxes(), collider);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    // The negated comparison also turns away a NaN distance.
    if (ray.direction.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    BoxCollider* best = nullptr;
    float bestDistance = maxDistance;
    Vector3 bestNormal;
    for (BoxCollider* box : Boxes()) {
        SceneObject* object = box->GetSceneObject();
        if (!object || !box->IsActiveAndEnabled()) continue;
        int layer = object->Layer();
        // Checked before the shift, since shifting a 32-bit value by a negative count or by 32 and
        // more is undefined.
        if (layer < 0 || layer > 31 || ((layerMask >> layer) & 1u) == 0) continue;
        float distance;
        Vector3 normal;
        // The first hit may lie exactly at maxDistance; later ones must be strictly nearer, so of
        // two equal hits the box registered first is kept.
        if (IntersectBox(*box, ray, distance, normal) && distance <= bestDistance &&
            (!best || distance < bestDistance)) {
            best = box;
            bestDistance = distance;
            bestNormal = normal;
        }
    }
    if (!best) return false;
    hit.point = ray.GetPoint(bestDistance);
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    hit.collider = best;
    hit.transform = best->GetTransform();
    return true;
}

} // namespace Engine
