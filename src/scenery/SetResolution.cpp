/*
 * Requests the display mode once, when the component is created.
 */
#include "scenery/SetResolution.h"

#include "engine/core/Engine.h"

REGISTER_COMPONENT(SetResolution);

void SetResolution::OnCreate() { Engine::Get().SetResolution(1920, 1080, true); }
