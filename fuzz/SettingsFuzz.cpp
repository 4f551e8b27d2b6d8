// Any bytes as a JSON settings document, read as the configuration reads a scene or --config.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/ConfigGameManager.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string error;
  const auto doc = engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!doc) return 0;
  engine::Log::Clear();
  ConfigGameManager config;
  config.Configure(*doc);
  engine::JsonExcerpt(*doc);
  return 0;
}
