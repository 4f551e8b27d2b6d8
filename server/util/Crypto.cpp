/*
 * Wraps OpenSSL's digests, random generator and constant-time comparison for callers that work
 * with strings; digests and random bytes come out through Hex as lowercase text.
 */
#include "server/util/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: the byte 0xA7 becomes "a7".
    out[2 * i] = digits[data[i] >> 4];
    out[2 * i + 1] = digits[data[i] & 15];
  }
  return out;
}

std::string Digest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &size, md, nullptr) != 1)
    throw std::runtime_error("digest failed");
  return Hex(out, size);
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Four characters for every three bytes begun, and one for the terminating NUL that
  // EVP_EncodeBlock writes: 5 bytes need 4 * 2 + 1 = 9. The returned n leaves the NUL out.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

std::string Md5Hex(std::string_view bytes) {
  return Digest(EVP_md5(), bytes);
}
std::string Sha256Hex(std::string_view bytes) {
  return Digest(EVP_sha256(), bytes);
}

// The text is twice as long as `bytes`: 16 gives 32 digits.
std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
  return Hex(buffer.data(), bytes);
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp takes one length for both, so sizes must match first; a difference in length is
  // not hidden.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
