/*
 * Hands every new object a unique id and a life token, and passes destroy requests on to the
 * lifetime queue.
 */
#include "Engine/Core/Object.h"

#include "Engine/Scene/Detail/Lifetime.h"

namespace Engine {

namespace {
std::int64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<LifeToken>()), _instanceId(g_nextInstanceId++) {}

Object::~Object() {
    _life->alive = false;
}

void Object::Destroy(Object* object) {
    Destroy(object, 0.0f);
}

void Object::Destroy(Object* object, float delay) {
    if (!object || object->_destroying) return;
    if (!Lifetime::QueueDestroy(object, delay)) return;
    // A delayed destroy is announced later, by MarkDestroying.
    if (delay <= 0.0f) object->OnDestroyRequested();
}

} // namespace Engine
