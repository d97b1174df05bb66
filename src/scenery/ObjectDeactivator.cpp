/*
 * Only registers the component type; no method is defined here.
 */
#include "scenery/ObjectDeactivator.h"

REGISTER_COMPONENT(ObjectDeactivator);
