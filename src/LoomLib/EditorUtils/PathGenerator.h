#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"

#include <memory>
#include <vector>

namespace Engine {
class Template;
}

namespace LoomLib::EditorUtils {

// A route laid out by hand: the world positions of its object's direct children, in child order.
class PathGenerator final : public Engine::Behaviour {
public:
    bool Closed() const { return _Closed; }
    void SetClosed(bool closed) { _Closed = closed; }

    // A closed route ends where it starts. Closed without any point is a content error: it is
    // logged and the route is empty.
    std::vector<Engine::Vector3> GetPoints() const;
    // Appends a copy of the point template, named "Point" (authoring).
    void AddPoint_FromEditor();

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::shared_ptr<Engine::Template> _TemplatePoint;
    bool _Closed = false;
};

} // namespace LoomLib::EditorUtils
