// The authoring components only carry settings.
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/EditorUtils/BoneTrasformCopy.h"
#include "LoomLib/EditorUtils/MaterialCopy.h"
#include "LoomLib/ReplaceObjectWithTemplate.h"

// Registers the three components with the engine; the Fields methods below then tell a visitor
// which settings they have.
INKGUARD_REGISTER_COMPONENT(LoomLib::EditorUtils::BoneTrasformCopy);
INKGUARD_REGISTER_COMPONENT(LoomLib::EditorUtils::MaterialCopy);
INKGUARD_REGISTER_COMPONENT(LoomLib::ReplaceObjectWithTemplate);

namespace LoomLib {

// The strings are the names the visitor sees. They are separate from the C++ member names, so
// renaming a member does not change them.
void EditorUtils::BoneTrasformCopy::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mSourceObject", _mSourceObject);
    visitor.Field("_mDestinationObject", _mDestinationObject);
    visitor.Field("_IgnorePosition", _IgnorePosition);
    visitor.Field("_IgnoreRotation", _IgnoreRotation);
    visitor.Field("_IgnoreScale", _IgnoreScale);
}

void EditorUtils::MaterialCopy::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mSourceObject", _mSourceObject);
    visitor.Field("_mDestinationObject", _mDestinationObject);
}

// The spelling "_mRepaceTemplate" is part of the field's name; content that uses that name would
// no longer match if only the string were corrected.
void ReplaceObjectWithTemplate::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_SearchName", _SearchName);
    visitor.Field("_mRepaceTemplate", _mRepaceTemplate);
    visitor.Field("_mOutputParent", _mOutputParent);
}

} // namespace LoomLib
