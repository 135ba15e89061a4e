#pragma once

#include "Engine/Content/Template.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <string>

namespace Engine::Demo {

// The core's sample: instantiates a template, runs a routine, a tween and a one-shot timer, loads a
// scene additively and unloads it again, and logs each step.
class CoreDemo : public Behaviour {
public:
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Sequence();

    std::shared_ptr<Template> _Template;
    std::string _AdditiveScene = "DemoExtra";
    float _TimerSeconds = 1.0f;
};

} // namespace Engine::Demo
