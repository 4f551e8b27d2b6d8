#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace server {

std::string Base64Encode(std::string_view bytes);
// 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);
// `bytes` random bytes from the system's generator, as hexadecimal.
std::string RandomHex(std::size_t bytes);
// Compares without leaking through timing where the texts first differ.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace server
