/*
 * Turns profile text into one line of Base64 over AES-256 cipher bytes, and back. Encrypt runs
 * Cipher and then EncodeBase64; Decrypt runs DecodeBase64 first and takes its refusal as the sign
 * of plain text. Both directions share one process-wide key, so a key change must come before the
 * first file is read or written, or texts made under the old key will no longer decipher.
 */
#include "data/DataEncryptor.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"

namespace {

// Built on first use, so the key is ready even for a call made while other static objects are
// being constructed.
std::string& Key() {
  static std::string key(DataEncryptor::kDefaultKeyNumber);
  return key;
}

// Takes the earliest queued OpenSSL error for the message, then empties the queue so that a later
// failure does not report a leftover one.
std::string OpenSslError(std::string_view what) {
  std::string text(what);
  if (const unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    text += std::string(": ") + buffer;
  }
  ERR_clear_error();
  return text;
}

// Lets each early return in Cipher release the context.
struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// One pass of AES-256-ECB with PKCS#7 padding over `in`; nothing on failure, with `error` set.
std::optional<std::string> Cipher(std::string_view in, bool encrypt, std::string& error) {
  const std::string& key = Key();
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) {
    error = OpenSslError("no cipher context");
    return std::nullopt;
  }
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  // OpenSSL reads 32 key bytes from the pointer without being told a length, which is why
  // SetKeyNumber accepts no other size. ECB uses no initialisation vector, hence the second null.
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) {
    error = OpenSslError("cipher set-up failed");
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes, so 16 spare bytes are enough. Enciphering 20 bytes reserves 36:
  // the update writes 16, the final step another 16, and the resize below leaves 32.
  std::string out(in.size() + 16, '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1) {
    error = OpenSslError(encrypt ? "enciphering failed" : "deciphering failed");
    return std::nullopt;
  }
  // Enciphering writes the padded last block here; deciphering checks the padding and removes it,
  // so a wrong key or damaged data usually shows up only at this step.
  if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1) {
    error = OpenSslError(encrypt ? "enciphering failed" : "the padding is wrong (another key, or damage)");
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

// All three markers are negative, so a single sign test tells them from the alphabet values 0 to
// 63.
constexpr std::int8_t kInvalid = -1, kPad = -2, kBlank = -3;

const std::array<std::int8_t, 256>& Base64Values() {
  static const std::array<std::int8_t, 256> values = [] {
    std::array<std::int8_t, 256> v{};
    v.fill(kInvalid);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    v['='] = kPad;
    for (char c : {' ', '\t', '\r', '\n'}) v[static_cast<unsigned char>(c)] = kBlank;
    return v;
  }();
  return values;
}

}  // namespace

const std::string& DataEncryptor::KeyNumber() {
  return Key();
}

bool DataEncryptor::SetKeyNumber(std::string_view key) {
  if (key.size() != 32) {
    engine::Log::Error("DataEncryptor: the profile key must be 32 characters (got " +
                       std::to_string(key.size()) + "); keeping the key in use");
    return false;
  }
  Key() = std::string(key);
  return true;
}

std::string DataEncryptor::EncodeBase64(std::string_view bytes) {
  // Every started group of three bytes takes four characters: 5 bytes give 4 * (7 / 3) = 8.
  // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// "TQ==" gives T = 19 and Q = 16, so group is 19 * 64 + 16 = 1232; shifted left by 12 bits for the
// two "=", its top byte is 77, the letter M.
std::optional<std::string> DataEncryptor::DecodeBase64(std::string_view text) {
  // One pass: blanks skipped, "=" only as the last one or two characters of the last group.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  char* o = out.data();
  std::uint32_t group = 0;
  int inGroup = 0;
  std::size_t padding = 0;
  const auto& values = Base64Values();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p != end) {
    // Whole groups of four alphabet characters, the bulk of a file, in one step each; blanks, "="
    // and anything else go through the character-by-character rules below.
    if (inGroup == 0 && end - p >= 4) {
      const std::int8_t a = values[p[0]], b = values[p[1]], c = values[p[2]], d = values[p[3]];
      // The OR is negative as soon as one of the four values is, so one test covers the whole
      // group.
      if ((a | b | c | d) >= 0) {
        if (padding > 0) return std::nullopt;
        const auto whole = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
                           static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
        *o++ = static_cast<char>(whole >> 16);
        *o++ = static_cast<char>(whole >> 8);
        *o++ = static_cast<char>(whole);
        p += 4;
        continue;
      }
    }
    const std::int8_t v = values[*p++];
    if (v == kBlank) continue;
    if (v == kPad) {
      // Padding needs at least two characters before it and may only fill the group up to four:
      // "TQ==" passes, a third "=" does not.
      if (inGroup < 2 || ++padding + static_cast<std::size_t>(inGroup) > 4) return std::nullopt;
      continue;
    }
    if (v < 0 || padding > 0) return std::nullopt;
    group = group << 6 | static_cast<std::uint32_t>(v);
    if (++inGroup == 4) {
      *o++ = static_cast<char>(group >> 16);
      *o++ = static_cast<char>(group >> 8);
      *o++ = static_cast<char>(group);
      group = 0;
      inGroup = 0;
    }
  }
  if (padding > 0) {
    if (static_cast<std::size_t>(inGroup) + padding != 4) return std::nullopt;
    group <<= 6 * padding;
    *o++ = static_cast<char>(group >> 16);
    // Three characters carry two whole bytes, two characters only one.
    if (inGroup == 3) *o++ = static_cast<char>(group >> 8);
  } else if (inGroup != 0) {
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

// Padding is added even to empty text, which becomes one 16-byte block and so 24 Base64
// characters.
std::string DataEncryptor::Encrypt(std::string_view text) {
  std::string error;
  auto cipher = Cipher(text, true, error);
  if (!cipher) {
    engine::Log::Error("DataEncryptor: cannot encipher (" + error + "); the text stays as it is");
    return std::string(text);
  }
  return EncodeBase64(*cipher);
}

std::optional<std::string> DataEncryptor::Decrypt(std::string_view text, std::string* error) {
  auto bytes = DecodeBase64(text);
  if (!bytes) return std::string(text);
  std::string why;
  // Text that happens to be valid Base64 is treated as enciphered: "abcd" decodes to 3 bytes and
  // ends here as an error instead of coming back unchanged.
  if (bytes->empty() || bytes->size() % 16 != 0) {
    why = "the enciphered data is " + std::to_string(bytes->size()) + " bytes, not whole 16-byte blocks";
  } else if (auto plain = Cipher(*bytes, false, why)) {
    return plain;
  }
  if (error) *error = why;
  return std::nullopt;
}

// "/" would split the name into folders. "#" is outside the Base64 alphabet, so it must be turned
// back before Decrypt, which would otherwise return the name unchanged.
std::string DataEncryptor::GetEncryptedString(std::string_view text) {
  std::string out = Encrypt(text);
  for (char& c : out)
    if (c == '/') c = '#';
  return out;
}
