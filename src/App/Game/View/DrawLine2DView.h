#pragma once

#include "App/Game/View/IDrawLineView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <vector>

namespace LoomLib {
class GrowingLineMesh;
}

namespace Engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class PhysicsMaterial2D;
class Rigidbody2D;
} // namespace Engine

namespace App::Game::View {

// A drawn line: a thick mesh that grows at every point while the finger moves, then, at the end of the
// stroke, a falling 2D body with an edge collider along the stroke and a polygon collider around
// the mesh. Everything but this component is added at run time.
class DrawLine2DView : public Engine::Behaviour, public IDrawLineView {
public:
    DrawLine2DView();
    ~DrawLine2DView() override;

    // The line views that exist and are in play (not being destroyed, active in the hierarchy),
    // oldest first: the order a search of the scenes finds them in, since every line is a child of
    // the one line container. Watching lines every frame needs no search of the scenes.
    static std::vector<DrawLine2DView*> InPlay();

    Engine::Transform* GetTransform() const override { return Engine::Behaviour::GetTransform(); }
    // Appends a world point; the mesh then is the one built from all points.
    void AddPoint(Engine::Vector3 point) override;
    // Shows nothing and keeps nothing.
    void AddObstacleDrawPoint(Engine::Vector3 point) override;
    // Adds the colliders and the dynamic body (at once; the routine then lasts one more frame).
    void DrawEnd() override;
    // Destroys the line object with everything added to it.
    void Dispose() override;

    // The outline of the mesh in x/y: the first vertex of every face going along the line, then the
    // last vertex of every face coming back. Empty without a mesh.
    std::vector<Engine::Vector2> GetPolygonColliderPath() const;

    const std::vector<Engine::Vector3>& Points() const { return _points; }
    Engine::Vector2 Size() const { return _Size; }
    Engine::Rigidbody2D* Rigidbody() const { return _rigidbody.Get(); }
    Engine::MeshFilter* MeshFilter() const { return _meshFilter.Get(); }

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Routine Fix();
    std::shared_ptr<Engine::PhysicsMaterial2D> ChooseMaterial() const;

    std::shared_ptr<Engine::Material> _LineMaterial;
    // One per friction type, indexed by its value.
    std::vector<std::shared_ptr<Engine::PhysicsMaterial2D>> _PhysicsMaterialList;
    // x: width of the line, y: depth of its mesh.
    Engine::Vector2 _Size{0.25f, 0.5f};
    bool _UseAutoMass = false;
    float _AngularDrag = 0.05f;
    float _FixMass = 1.0f;

    bool _drawing = false;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    bool _isObstacle = false;
    std::vector<Engine::Vector3> _points;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::unique_ptr<LoomLib::GrowingLineMesh> _grower;
};

} // namespace App::Game::View
