/*
 * Turns the object by speed times the frame's time each tick: at speed 90, half a second gives 45
 * degrees.
 */
#include "scenery/RotateObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

REGISTER_COMPONENT(RotateObject);

void RotateObject::Describe(TypeBuilder<RotateObject>& t) { FIELD(t, speed); }

// Angles grow counter-clockwise, hence the minus.
void RotateObject::OnTick() { transform().Rotate(-speed * Time::deltaTime()); }
