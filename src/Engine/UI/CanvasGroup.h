#pragma once

#include "Engine/Scene/Component.h"

namespace Engine::UI {

// Settings for a whole UI subtree: its alpha multiplies every graphic below (groups nest by
// multiplying), interactable off makes every button below non-interactable, and blocksRaycasts
// off makes the graphics below invisible to pointer hits.
// Serialised fields: alpha, interactable, blocksRaycasts.
class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha); // clamped to [0, 1]
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnDestroyRequested() override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Engine::UI
