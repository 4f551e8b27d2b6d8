#pragma once

// Makes the sound components known to scene and prefab files.
void RegisterAudioComponents();
