#pragma once

// Registers the online services' components by the type names the scene files use.
void RegisterOnlineComponents();
