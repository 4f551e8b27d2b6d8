#pragma once

// Registers every component type the game's prefab and scene files name: the engine's and each
// game folder's (once per process). The window program and the simulator both start here, so a
// component registered in one is never missing from the other.
void RegisterGameComponents();
