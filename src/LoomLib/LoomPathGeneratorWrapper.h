#pragma once

#include "LoomLib/AbstractPathCreator.h"

namespace LoomLib {

// The route of the hand-placed markers of the PathGenerator on the same object.
class LoomPathGeneratorWrapper final : public AbstractPathCreator {
public:
    std::vector<Engine::Vector3> GetPath() override;
};

} // namespace LoomLib
