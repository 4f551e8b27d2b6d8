// Any bytes as a profile file: the first byte chooses the enciphered or the plain form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool encrypted = (data[0] & 1) != 0;
  const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  XMLParser::ParseContent(content, encrypted, &error);
  return 0;
}
