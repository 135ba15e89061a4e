#include "App/Core/DependsOn.h"

#include "Engine/Content/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(App::Core::DependsOn);
