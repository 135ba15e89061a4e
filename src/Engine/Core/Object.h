#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// Shared with every Ref<T> to an object; cleared when the object is freed.
struct LifeToken {
    bool alive = true;
};

// Base of scene objects and components: an identity whose handles learn of its destruction.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t InstanceId() const { return _instanceId; }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

    // True from Destroy until the end of the frame, when the object is freed.
    bool IsDestroying() const { return _destroying; }

    // Marks for destruction at the end of the frame. A component goes alone; a scene object takes
    // its components and descendants with it.
    static void Destroy(Object* object);
    // Destroy after a delay in seconds of game time.
    static void Destroy(Object* object, float delay);

    // Engine internals: the lifetime unit marks an object whose delayed destroy is due, or that an
    // unload or a destroyed ancestor takes with it.
    void MarkDestroying() {
        OnDestroyRequested();
        _destroying = true;
    }

protected:
    virtual void OnDestroyRequested() = 0;
    bool _destroying = false;

private:
    std::shared_ptr<LifeToken> _life;
    std::int64_t _instanceId;
};

} // namespace Engine
