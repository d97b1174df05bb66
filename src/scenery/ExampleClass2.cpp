/*
 * Enables the component each time its object comes into view; no handler here disables it again.
 */
#include "scenery/ExampleClass2.h"

REGISTER_COMPONENT(ExampleClass2);

void ExampleClass2::OnBecameVisible() { SetEnabled(true); }
