#pragma once

namespace Engine::DI {

// An entry point that wants a call once its container is built and running.
class IStartable {
public:
    virtual ~IStartable() = default;
    // Called exactly once, when the container starts its entry points.
    virtual void Start() = 0;
};

} // namespace Engine::DI
