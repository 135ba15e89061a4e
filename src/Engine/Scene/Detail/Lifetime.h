#pragma once

// Internal: the life of scene objects and components, in one place. Every path that wakes,
// enables, disables, destroys or frees them (the frame loop, scene loads and unloads, templates,
// SetActive and SetParent) goes through here, so the callbacks keep one order:
// Awake, OnEnable, Start ... OnDisable, OnDestroy, then the memory is freed. Each step on one
// behaviour is its own (Behaviour::RunAwake ...), which keeps the callbacks paired; only
// Behaviour::SetEnabled runs one without coming here.

namespace Engine {

class Component;
class Object;
class SceneObject;

class Lifetime {
public:
    // While one is alive, new components are not woken: a build wakes its objects when complete.
    class SuspendAwake {
    public:
        SuspendAwake();
        ~SuspendAwake();
        SuspendAwake(const SuspendAwake&) = delete;
        SuspendAwake& operator=(const SuspendAwake&) = delete;
    };
    static bool IsAwakeSuspended();

    // Awake (once) and OnEnable for a component of an active object.
    static void Awaken(Component* component);
    // Awake/OnEnable for what is active in the object's tree, parents before children.
    static void Activate(SceneObject* object);
    // Every active root of a scene that was built with awakening suspended.
    static void ActivateScene(int sceneHandle);
    // Stops routines and runs OnDisable for the object's tree (it became inactive).
    static void Deactivate(SceneObject* object);

    // Destroy at the end of the frame (or after `delay` seconds of game time).
    // False when the object may not be destroyed (a Transform).
    static bool QueueDestroy(Object* object, float delay);
    // OnDisable and OnDestroy for an object and its descendants; does not free them.
    static void TearDown(SceneObject* object);
    // Frees an object and its tree at once, without callbacks (a build that failed, a torn-down one).
    static void Free(SceneObject* object);
};

} // namespace Engine
