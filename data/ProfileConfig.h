#pragma once

class ConfigGameManager;

// The configuration the profile files are named and enciphered by: the game's configuration object
// when one exists, else one with the construction defaults (tools, benchmarks, and any service that
// wakes before the configuration object of its scene). File names, folders and the cipher switch
// are construction defaults, never scene values, so both give the same answer.
const ConfigGameManager& ProfileConfig();
