/*
 * Turns a finger stroke into a growing mesh and then into a physics body. AddPoint collects the
 * points and extends one shared mesh; DrawEnd starts Fix, which builds an edge collider from the
 * points and a polygon collider from the mesh's vertices, then adds the rigidbody. The points and
 * the mesh therefore have to be complete before DrawEnd. Separately, each view enters itself in a
 * static list on construction and leaves it on destruction, and InPlay filters that list.
 */
#include "App/Game/View/DrawLine2DView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/GenerateMeshFromReferencePointsService.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::DrawLine2DView);

namespace App::Game::View {

void DrawLine2DView::AddPoint(Engine::Vector3 point) {
    // Runs for the first point only, since nothing sets the flag back; the mesh components are
    // added once per line.
    if (!_drawing) {
        _points.clear();
        _drawing = true;
        _meshFilter = GetSceneObject()->AddComponent<Engine::MeshFilter>();
        _meshRenderer = GetSceneObject()->AddComponent<Engine::MeshRenderer>();
        _meshRenderer->SetSharedMaterial(_LineMaterial);
    }
    _isObstacle = false;
    _points.push_back(point);
    // The mesh lies in the plane of the points (lhs +z) and reaches back by the depth. It grows in
    // place by the new point's box: a stroke of n points would otherwise build n ever larger meshes.
    if (!_mesh || _points.size() == 1) {
        // Mesh and grower are replaced together, so a new grower starts on an empty mesh.
        _mesh = std::make_shared<Engine::Mesh>();
        _grower = std::make_unique<LoomLib::GrowingLineMesh>(Engine::Vector3(0.0f, 0.0f, 1.0f), _Size.x, 0.0f,
                                                             _Size.y);
    }
    _grower->Append(*_mesh, _points);
    // The filter holds the same mesh object that Append changes, so it is set only when it
    // differs.
    if (_meshFilter && _meshFilter->Mesh() != _mesh) _meshFilter->SetMesh(_mesh);
}

namespace {
// A function-local static is built on first use, so it exists before the first constructor adds to
// it. The pointers do not own the views; the destructor has to remove them.
std::vector<DrawLine2DView*>& Existing() {
    static std::vector<DrawLine2DView*> views;
    return views;
}
} // namespace

DrawLine2DView::DrawLine2DView() {
    Existing().push_back(this);
}

DrawLine2DView::~DrawLine2DView() {
    std::erase(Existing(), this);
}

std::vector<DrawLine2DView*> DrawLine2DView::InPlay() {
    std::vector<DrawLine2DView*> out;
    for (DrawLine2DView* view : Existing()) {
        const Engine::SceneObject* o = view->IsDestroying() ? nullptr : view->GetSceneObject();
        if (!o || !o->ActiveInHierarchy()) continue;
        // Walks up through the parents too, so a line below an object that is being destroyed no
        // longer counts as in play.
        bool destroying = false;
        for (; o && !destroying; o = o->Parent())
            destroying = o->IsDestroying();
        if (!destroying) out.push_back(view);
    }
    return out;
}

void DrawLine2DView::AddObstacleDrawPoint(Engine::Vector3 point) {
    _isObstacle = true;
}

void DrawLine2DView::DrawEnd() {
    _isObstacle = false;
    StartRoutine(Fix());
}

void DrawLine2DView::Dispose() {
    Engine::Object::Destroy(GetSceneObject());
}

Engine::Routine DrawLine2DView::Fix() {
    Engine::SceneObject* self = GetSceneObject();

    // The stroke itself, without its ends, as a thick edge: keeps sharp bends solid where the
    // outline pinches. Three points leave one inner point, which the edge makes a round disk.
    if (_points.size() > 2) {
        std::vector<Engine::Vector2> inner;
        inner.reserve(_points.size() - 2);
        for (std::size_t i = 1; i + 1 < _points.size(); ++i)
            inner.emplace_back(_points[i].x, _points[i].y);
        auto* edge = self->AddComponent<Engine::EdgeCollider2D>();
        edge->SetPoints(inner);
        // Half the width on either side makes the edge as thick as the line: a width of 0.25 gives
        // a radius of 0.125.
        edge->SetEdgeRadius(_Size.x * 0.5f);
    }

    auto material = ChooseMaterial();
    // Reads the mesh the filter holds now; points added later would not change the collider.
    const std::vector<Engine::Vector2> outline = GetPolygonColliderPath();
    auto* polygon = self->AddComponent<Engine::PolygonCollider2D>();
    polygon->SetSharedMaterial(material);
    polygon->SetPath(0, outline);

    auto* body = self->AddComponent<Engine::Rigidbody2D>();
    _rigidbody = body;
    body->SetUseAutoMass(_UseAutoMass);
    body->SetMass(_FixMass);
    body->SetSharedMaterial(material);
    body->SetCollisionDetectionMode(Engine::CollisionDetectionMode2D::Discrete);
    body->SetAngularDrag(_AngularDrag);

    // The co_await makes this function a coroutine. It stands after all the setup, so no frame
    // passes between adding the colliders and adding the body.
    co_await Engine::NextFrame{};
}

std::shared_ptr<Engine::PhysicsMaterial2D> DrawLine2DView::ChooseMaterial() const {
    if (_PhysicsMaterialList.empty()) {
        Engine::Debug::LogError("DrawLine2DView: " + GetSceneObject()->Name() +
                                " has no physics materials; the line keeps the default surface");
        return nullptr;
    }
    const auto friction = static_cast<std::int64_t>(Core::Manager::PlayingDataManager::I().FrictionType());
    const auto count = static_cast<std::int64_t>(_PhysicsMaterialList.size());
    // Wraps into the list for negative values as well: with three materials, 4 gives 1 and -1
    // gives (-1 + 3) % 3 = 2. The signed count matters, as an unsigned one would turn -1 into a
    // huge number first.
    return _PhysicsMaterialList[static_cast<std::size_t>(((friction % count) + count) % count)];
}

std::vector<Engine::Vector2> DrawLine2DView::GetPolygonColliderPath() const {
    std::vector<Engine::Vector2> path;
    const Engine::Mesh* mesh = _meshFilter ? _meshFilter->Mesh().get() : nullptr;
    if (!mesh) return path;
    const std::vector<Engine::Vector3>& v = mesh->Vertices();
    const int n = static_cast<int>(v.size());
    // Faces have four vertices each. With 12 vertices the path takes 0, 4, 8 and then 11, 7, 3,
    // which are the (12 + 3) / 4 * 2 = 6 points reserved here. Walking back in reverse keeps the
    // outline a single loop.
    path.reserve(static_cast<std::size_t>((n + 3) / 4 * 2));
    for (int i = 0; i < n; i += 4)
        path.emplace_back(v[i].x, v[i].y);
    for (int i = n - 1; i >= 0; i -= 4)
        path.emplace_back(v[i].x, v[i].y);
    return path;
}

void DrawLine2DView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_LineMaterial", _LineMaterial);
    visitor.Field("_PhysicsMaterialList", _PhysicsMaterialList);
    visitor.Field("_Size", _Size);
    visitor.Field("_UseAutoMass", _UseAutoMass);
    visitor.Field("_AngularDrag", _AngularDrag);
    visitor.Field("_FixMass", _FixMass);
}

} // namespace App::Game::View
