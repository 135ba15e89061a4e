#include "Engine/Rendering/MeshFilter.h"

#include "Engine/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(Engine::MeshFilter);
