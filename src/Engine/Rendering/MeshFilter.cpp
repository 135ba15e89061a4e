/*
 * Registers MeshFilter with the component registry; its accessors are inline in the header.
 */
#include "Engine/Rendering/MeshFilter.h"

#include "Engine/Content/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(Engine::MeshFilter);
