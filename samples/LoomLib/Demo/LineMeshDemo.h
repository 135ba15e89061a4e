#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
class Mesh;
} // namespace Engine

namespace LoomLib::Demo {

// The rendering sample's drawn line: smooths `_ReferencePoints` into `_PointCount` points, then
// lets the line grow along them over `_DrawSeconds` as a finger would draw it, rebuilding the
// line mesh from all points so far at each new point. The mesh components are added at run time.
class LineMeshDemo : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    int PointsDrawn() const { return _drawn; }

private:
    void Rebuild();

    std::vector<Engine::Vector3> _ReferencePoints;
    int _PointCount = 120;
    Engine::Vector2 _Size{0.16f, 0.2f}; // x: width, y: depth
    float _DrawSeconds = 0.6f;
    std::shared_ptr<Engine::Material> _LineMaterial;

    std::vector<Engine::Vector3> _points;
    int _drawn = 0;
    float _elapsed = 0.0f;
};

} // namespace LoomLib::Demo
