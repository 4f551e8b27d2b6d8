#pragma once

// Registers the components of the scenes around the board (splash, home, map, developer screen).
void RegisterScenesComponents();
