#pragma once

// Registers the coin shop's and the store's components by their type names.
void RegisterEconomyComponents();
