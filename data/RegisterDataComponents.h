#pragma once

// Makes the player-data components known to scene and prefab files by type name.
void RegisterDataComponents();
