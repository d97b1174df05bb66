/*
 * Only registers the component type; no method is defined here.
 */
#include "scenery/TinyScreenCapture.h"

REGISTER_COMPONENT(TinyScreenCapture);
