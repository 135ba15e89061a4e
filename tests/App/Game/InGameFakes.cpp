/*
 * Registers the fake components under their type names, so that JSON templates can name them.
 */
#include "App/Game/InGameFakes.h"

#include "Engine/Content/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(Tests::InGame::FakeUserInput);
INKGUARD_REGISTER_COMPONENT(Tests::InGame::FakeStageView);
INKGUARD_REGISTER_COMPONENT(Tests::InGame::FakeDrawLineView);
