#pragma once

// Makes the animation, camera, audio, UI and render systems of the current engine, all
// at once and in a fixed order, the first time any media component is made (or the
// game calls it to set real backends before a scene loads). Nothing happens when they
// already exist or no engine does.
void EnsureMediaSystems();
