#pragma once
#include <optional>
#include <string>
#include <string_view>

// The cipher of the profile files: AES-256 in ECB mode with PKCS#7 padding, the cipher text as
// standard Base64 on one line. ECB without salt is kept on purpose: the same text always gives the
// same Base64, which is how the profile folder gets the same (enciphered) name on every run and how
// files written by earlier builds stay readable. It keeps casual editing out, nothing more.
class DataEncryptor {
 public:
  // The key is 32 ASCII characters; their bytes are the AES-256 key.
  static constexpr std::string_view kDefaultKeyNumber = "58203719465028371946502837194650";
  static const std::string& KeyNumber();
  // Takes a new key of exactly 32 bytes; anything else is logged and the key in use stays.
  static bool SetKeyNumber(std::string_view key);

  // Base64 of the enciphered bytes of `text`. Should the cipher fail, the failure is logged and
  // `text` comes back unchanged.
  static std::string Encrypt(std::string_view text);

  // A text that is not Base64 comes back unchanged: that is how a file of plain XML is still read.
  // Base64 that does not decipher (a length that is not whole blocks, wrong padding, another key)
  // gives nothing, with `error` saying why.
  static std::optional<std::string> Decrypt(std::string_view text, std::string* error = nullptr);

  // Encrypt with every "/" turned into "#", so the Base64 can be a file or folder name.
  static std::string GetEncryptedString(std::string_view text);

  // Standard Base64 with "=" padding, no line breaks. Decoding follows the rules the profile files
  // were always read with: spaces, tabs and line breaks anywhere are ignored, the rest must be whole
  // groups of four characters of the alphabet with "=" only at the very end.
  static std::string EncodeBase64(std::string_view bytes);
  static std::optional<std::string> DecodeBase64(std::string_view text);
};
