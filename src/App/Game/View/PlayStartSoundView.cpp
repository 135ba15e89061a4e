/*
 * Forwards the start of play to one audio source, and does nothing when the reference is empty.
 */
#include "App/Game/View/PlayStartSoundView.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayStartSoundView);

namespace App::Game::View {

void PlayStartSoundView::Fields(Engine::FieldVisitor& visitor) {
    // The source comes from the visited data, as no other code here assigns it.
    visitor.Field("_source", _source);
}

void PlayStartSoundView::PlayStart() {
    if (auto* source = _source.Get()) source->Play();
}

} // namespace App::Game::View
