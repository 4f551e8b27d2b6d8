#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class GameObject;
}

// The economy's components registered by name, and the start-up steps of its services.
void RegisterEconomyComponents();

// Start options of the economy's services, from the configuration a test or a player's run
// passes: "analyticsCollector" (an http or https address), "adsLoadFails" (true or false).
// False with `error` set on a bad value.
bool ApplyEconomyOptions(const nlohmann::json& options, std::string& error);
