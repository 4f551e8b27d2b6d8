#pragma once

// Makes the configuration's components known to scene and prefab files by type name.
void RegisterConfigComponents();
