#include "LoomLib/View/ClickDetector.h"

#include "Engine/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::View::ClickDetector);
