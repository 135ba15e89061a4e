#include "App/Core/DependsOn.h"

#include "Engine/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(App::Core::DependsOn);
