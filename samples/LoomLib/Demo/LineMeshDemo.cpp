/*
 * Grows a line mesh over time. Start prepares the smoothed points and the mesh components; Update
 * turns elapsed time into a number of points, and Rebuild makes a new mesh from that many whenever
 * the number changes. Once all points are drawn, Update returns at once.
 */
#include "LoomLib/Demo/LineMeshDemo.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/GenerateMeshFromReferencePointsService.h"
#include "LoomLib/InterpolateReferencePointsService.h"

#include <algorithm>
#include <cmath>
#include <span>

INKGUARD_REGISTER_COMPONENT(LoomLib::Demo::LineMeshDemo);

namespace LoomLib::Demo {

void LineMeshDemo::Fields(Engine::FieldVisitor& v) {
    v.Field("_ReferencePoints", _ReferencePoints);
    v.Field("_PointCount", _PointCount);
    v.Field("_Size", _Size);
    v.Field("_DrawSeconds", _DrawSeconds);
    v.Field("_LineMaterial", _LineMaterial);
}

void LineMeshDemo::Start() {
    // With fewer than two reference points _points stays empty and Update never draws.
    if (_ReferencePoints.size() >= 2)
        _points = InterpolateReferencePointsService::Interpolate(_ReferencePoints, std::max(_PointCount, 2));
    auto* renderer = GetSceneObject()->AddComponent<Engine::MeshRenderer>();
    GetSceneObject()->AddComponent<Engine::MeshFilter>();
    renderer->SetSharedMaterial(_LineMaterial);
}

void LineMeshDemo::Update() {
    if (_drawn >= static_cast<int>(_points.size())) return;
    _elapsed += Engine::Time::DeltaTime();
    // After 0.15 s of 0.6 the share is 0.25, so 30 of 120 points are due; a duration of zero or
    // less draws the whole line at once.
    float share = _DrawSeconds > 0.0f ? std::min(_elapsed / _DrawSeconds, 1.0f) : 1.0f;
    int due = static_cast<int>(std::ceil(share * static_cast<float>(_points.size())));
    if (due == _drawn) return;
    _drawn = due;
    Rebuild();
}

void LineMeshDemo::Rebuild() {
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (!filter || _drawn < 2) return;
    // A view into _points, not a copy.
    std::span<const Engine::Vector3> drawn(_points.data(), static_cast<size_t>(_drawn));
    filter->SetSharedMesh(std::make_shared<Engine::Mesh>(
        GenerateMeshFromReferencePointsService::Generate(drawn, {0, 0, 1}, _Size.x, 0.0f, _Size.y)));
}

} // namespace LoomLib::Demo
