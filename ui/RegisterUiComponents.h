#pragma once

// Registers the interface components for prefab and scene files.
void RegisterUiComponents();
