/*
 * Declares a progress bar that keeps the shown value and the wanted one apart, so that Update can
 * move the first towards the second.
 */
#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"

#include <memory>
#include <vector>

namespace Engine {
class Template;
}
namespace Engine::UI {
class Image;
}

namespace App::Core::View {

// A fill bar that glides towards its target, with optional separator lines dividing it into
// equal segments.
class UIProgress : public Engine::Behaviour {
public:
    void SetSeparate(int count);
    void SetProgress(float progress);
    void SetProgressImmediately(float progress);
    float CurrentProgress() const { return _mCurrentProgress; }
    float TargetProgress() const { return _mTargetProgress; }
    // Raw pointers to the lines that still exist; the next SetSeparate destroys them, so don't
    // keep them past it.
    std::vector<Engine::SceneObject*> SeparateLines() const;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::UI::Image> _mBarImage;
    std::shared_ptr<Engine::Template> _SeparateLineTemplateRect;
    float _mTargetProgress = 0.0f;
    // What the bar shows; trails _mTargetProgress until Update finds the two nearly equal.
    float _mCurrentProgress = 0.0f;
    // Handles to the lines of the last SetSeparate; one destroyed elsewhere tests empty and is
    // skipped.
    std::vector<Engine::Ref<Engine::SceneObject>> _separateLineObjects;
};

} // namespace App::Core::View
