/*
 * Registers the invisible hit target as a component; the header holds its behaviour.
 */
#include "LoomLib/View/ClickDetector.h"

#include "Engine/Content/ComponentRegistry.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::View::ClickDetector);
