// Any bytes as the simulator's action list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/ScenarioRunner.h"

// Traps when a refused action list comes with an empty error or one that spans lines; an accepted
// list passes whatever the error holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string error;
  const auto actions = ParseScenarioActions(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!actions && (error.empty() || error.find('\n') != std::string::npos)) __builtin_trap();
  return 0;
}
