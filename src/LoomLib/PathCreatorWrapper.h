#pragma once

#include "LoomLib/AbstractPathCreator.h"

namespace LoomLib {

// The vertex path of the Bézier path on the same object.
class PathCreatorWrapper final : public AbstractPathCreator {
public:
    std::vector<Engine::Vector3> GetPath() override;
};

} // namespace LoomLib
