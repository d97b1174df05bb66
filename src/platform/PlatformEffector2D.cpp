/*
 * Registers PlatformEffector2D so content can name it as a component.
 */
#include "platform/PlatformEffector2D.h"

#include "platform/ComponentRegistry.h"

REGISTER_COMPONENT(PlatformEffector2D);
