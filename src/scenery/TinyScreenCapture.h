#pragma once
#include "platform/Behaviour.h"
#include "platform/ComponentRegistry.h"

// Carried by scenery objects in content; it has no effect on play.
class TinyScreenCapture : public Behaviour {};
