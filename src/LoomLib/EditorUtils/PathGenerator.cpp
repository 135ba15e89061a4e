/*
 * Turns the child objects of a hand-laid route into a list of world positions, and adds new points
 * from a template. Positions are read afresh on each GetPoints call, so moved children show up in
 * the next result.
 */
#include "LoomLib/EditorUtils/PathGenerator.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::EditorUtils::PathGenerator);

namespace LoomLib::EditorUtils {

void PathGenerator::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_TemplatePoint", _TemplatePoint);
    visitor.Field("_Closed", _Closed);
}

std::vector<Engine::Vector3> PathGenerator::GetPoints() const {
    std::vector<Engine::Vector3> points;
    auto* t = GetTransform();
    // One place more than the children, for the repeated first point of a closed route.
    points.reserve(static_cast<size_t>(t->ChildCount()) + 1);
    for (int i = 0; i < t->ChildCount(); ++i)
        points.push_back(t->GetChild(i)->Position());
    if (_Closed) {
        if (points.empty()) {
            Engine::Debug::LogError(Name() + ": a closed route needs at least one point");
            return points;
        }
        // Children A, B, C give A, B, C, A.
        points.push_back(points.front());
    }
    return points;
}

void PathGenerator::AddPoint_FromEditor() {
    if (!_TemplatePoint) {
        Engine::Debug::LogError(Name() + ": no point template to add");
        return;
    }
    // The name is set only when Instantiate returned an object.
    if (auto* point = Engine::Instantiate(*_TemplatePoint, GetTransform())) point->SetName("Point");
}

} // namespace LoomLib::EditorUtils
