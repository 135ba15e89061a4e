/*
 * Copies the points of the vertex path given by the BezierPath on the same object into a plain
 * list, in order; without a BezierPath the list is empty.
 */
#include "LoomLib/PathCreatorWrapper.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/BezierPath.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::PathCreatorWrapper);

namespace LoomLib {

std::vector<Engine::Vector3> PathCreatorWrapper::GetPath() {
    auto* path = GetComponent<BezierPath>();
    if (!path) return {};
    VertexPath vertices = path->GetVertexPath();
    std::vector<Engine::Vector3> points;
    points.reserve(static_cast<size_t>(vertices.NumPoints()));
    for (int i = 0; i < vertices.NumPoints(); ++i)
        points.push_back(vertices.GetPoint(i));
    return points;
}

} // namespace LoomLib
