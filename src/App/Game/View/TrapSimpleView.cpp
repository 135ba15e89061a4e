/*
 * Binds the two values that NeedDead and DeadType return to template fields; their defaults are
 * true and None.
 */
#include "App/Game/View/TrapSimpleView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::TrapSimpleView);

namespace App::Game::View {

void TrapSimpleView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_NeedDead", _NeedDead);
    visitor.Field("_DeadType", _DeadType);
}

} // namespace App::Game::View
