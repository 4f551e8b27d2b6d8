// Any bytes as a level file, in either layout: a result or one error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/level/ParseLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto result = ParseLevel(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!result && (result.error.empty() || result.error.find('\n') != std::string::npos)) __builtin_trap();
  return 0;
}
