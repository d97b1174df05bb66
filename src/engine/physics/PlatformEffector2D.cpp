/*
 * Registers the one-way platform marker so that it exists as a component.
 */
#include "engine/physics/PlatformEffector2D.h"

#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(PlatformEffector2D);
