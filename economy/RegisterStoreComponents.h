#pragma once

// Registers the in-app store's and the coin shop's components by their type names.
void RegisterStoreComponents();
