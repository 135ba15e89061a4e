/*
 * A component for tests that writes down which lifecycle hooks the engine calls and in what order.
 * Its fields cover text, a number, references to an object, to another component and to a list of
 * transforms, so content loading can be checked as well.
 */
#pragma once

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

#include <string>
#include <vector>

namespace Tests {

// Records its lifecycle calls as "name:Hook" into one shared journal.
class Probe : public Engine::Behaviour {
public:
    // Shared by each probe in the process, so entries pile up until a caller clears the vector.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    std::string label;
    int number = 0;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<Probe> peer;
    std::vector<Engine::Ref<Engine::Transform>> points;

    void Fields(Engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("number", number);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("points", points);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool logUpdates = true;

private:
    // A probe labelled "a" writes "a:Start"; without a label, Name() takes its place.
    void Note(const char* hook) { Journal().push_back((label.empty() ? Name() : label) + ":" + hook); }
};

} // namespace Tests
