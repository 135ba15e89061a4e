#pragma once

namespace Engine {
class Transform;
}

namespace LoomLib::View {

// A 3D body moved toward a target object.
class IMover3D {
public:
    virtual ~IMover3D() = default;
    virtual void SetTarget(Engine::Transform* target) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

} // namespace LoomLib::View
