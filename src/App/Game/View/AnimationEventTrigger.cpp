/*
 * Registers the trigger as a component and its OnFrameEvent as a method that animation events can
 * name.
 */
#include "App/Game/View/AnimationEventTrigger.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Rendering/AnimationEventRegistry.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::AnimationEventTrigger);
INKGUARD_REGISTER_ANIMATION_EVENT(App::Game::View::AnimationEventTrigger, OnFrameEvent);
