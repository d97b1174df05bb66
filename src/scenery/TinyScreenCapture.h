#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Carried by scenery objects in content; it has no effect on play.
class TinyScreenCapture : public Behaviour {};
