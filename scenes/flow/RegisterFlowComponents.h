#pragma once

// Registers the scene-flow and screen-fitting components under their type names.
void RegisterFlowComponents();
