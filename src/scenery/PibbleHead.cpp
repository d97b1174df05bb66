/*
 * Only registers the component type; no method is defined here.
 */
#include "scenery/PibbleHead.h"

REGISTER_COMPONENT(PibbleHead);
