#pragma once
#include "engine/core/Component.h"

// Marks the colliders of its object as one-way platforms: bodies that move by shape
// casts stop on them only when falling onto their top.
class PlatformEffector2D : public Component {};
