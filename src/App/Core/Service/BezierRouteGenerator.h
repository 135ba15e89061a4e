#pragma once

#include "App/Core/Service/IRouteGenerator.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Core::Service {

// The route of the vertex path of the Bézier path on the same object.
class BezierRouteGenerator final : public Engine::Behaviour, public IRouteGenerator {
public:
    std::vector<Engine::Vector3> GetPoints() override;
};

} // namespace App::Core::Service
