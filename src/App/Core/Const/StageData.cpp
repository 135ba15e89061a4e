/*
 * Names the members of a stage record for the visitor; these strings must match the keys in the
 * stage data.
 */
#include "App/Core/Const/StageData.h"

#include "Engine/Content/FieldVisitor.h"

namespace App::Core::Const {

void StageData::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("GameType", GameType);
    visitor.Field("StageFrameNo", StageFrameNo);
    visitor.Field("PlayerType", PlayerType);
    visitor.Field("LocationType", LocationType);
}

} // namespace App::Core::Const
