/*
 * Reads a route from the BezierPath component on the same object, in vertex order. Without that
 * component the route is empty.
 */
#include "App/Core/Service/BezierRouteGenerator.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/BezierPath.h"

INKGUARD_REGISTER_COMPONENT(App::Core::Service::BezierRouteGenerator);

namespace App::Core::Service {

std::vector<Engine::Vector3> BezierRouteGenerator::GetPoints() {
    auto* path = GetComponent<LoomLib::BezierPath>();
    if (!path) return {};
    // Fetched once and held for the loop, so count and points come from the same path.
    LoomLib::VertexPath vertices = path->GetVertexPath();
    std::vector<Engine::Vector3> points;
    points.reserve(static_cast<size_t>(vertices.NumPoints()));
    for (int i = 0; i < vertices.NumPoints(); ++i)
        points.push_back(vertices.GetPoint(i));
    return points;
}

} // namespace App::Core::Service
