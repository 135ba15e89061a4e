#pragma once

#include "App/Game/View/IStageObjectView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class AudioSource;
}

namespace App::Game::View {

// Starts a stage object's own sound (a hive's buzz) when play starts.
class PlayStartSoundView : public Engine::Behaviour, public IStageObjectView {
public:
    void PlayStart() override;
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::AudioSource> _source;
};

} // namespace App::Game::View
