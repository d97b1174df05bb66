#pragma once

// Makes the animation, camera, audio, UI and render systems of the current engine, all
// at once and in a fixed order, the first time any media component is made. Making a
// system while the engine walks its systems would disturb that walk, so they come
// into being together, normally while a scene loads.
void EnsureMediaSystems();
