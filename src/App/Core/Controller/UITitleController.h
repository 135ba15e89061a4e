/*
 * Declares a strip whose visibility and settings panel are switched separately: Show and Hide act
 * on the whole object, OnClickSettings on the panel alone.
 */
#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace App::Core::Controller {

// The title strip: "LEVEL n" and the settings button with its panel.
class UITitleController : public Engine::Behaviour {
public:
    void Show();
    void Hide();
    void SetStageNo(std::int32_t stageNo);
    void OnClickSettings();
    bool IsShowSettings() const { return _mIsShowSettings; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::SceneObject> _mSettingsContainerObject;
    Engine::Ref<Engine::UI::Text> _stageNoText;
    std::vector<Engine::Ref<Engine::SceneObject>> _mNeedHideObjectsInDev;
    Engine::Ref<Engine::UI::Button> _btnSettings;
    // Must start in the state Awake gives the panel. Hide leaves it alone, so an open panel is
    // still open at the next Show.
    bool _mIsShowSettings = false;
};

} // namespace App::Core::Controller
