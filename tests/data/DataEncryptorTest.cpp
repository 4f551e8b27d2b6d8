/*
 * Pins down the stored text format: AES-256 in ECB mode with PKCS#7 padding, written as Base64 on
 * one line. The tests go from round trips and key handling to the two ways Decrypt treats bad
 * input, then to the Base64 rules alone and to agreement with the openssl command. The key is
 * state shared by the whole process and these tests have no fixture to reset it, so a test that
 * changes it puts the default back itself.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "data/DataEncryptor.h"
#include "tests/data/DataTestSupport.h"

namespace {

using datatest::HaveOpenssl;
using datatest::Openssl;
using testsupport::TempDir;

// Base64 of one cipher block whose plain text ends in a byte that is no PKCS#7 padding.
std::string BlockWithBadPadding() {
  unsigned char plain[16] = {};
  // Two blocks of room, though one is used, because the cipher calls may write up to a block
  // beyond the input length.
  unsigned char cipher[32];
  int n = 0, tail = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr,
                     reinterpret_cast<const unsigned char*>(DataEncryptor::KeyNumber().data()), nullptr);
  // With padding left on, the library would add a valid padding block and the text would decipher
  // without error. With it off, the 16 zero bytes go in as they are and the last byte stays 0,
  // outside the valid 1..16.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, cipher, &n, plain, sizeof plain);
  EVP_EncryptFinal_ex(ctx, cipher + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  return DataEncryptor::EncodeBase64(
      std::string(reinterpret_cast<char*>(cipher), static_cast<std::size_t>(n + tail)));
}

TEST(DataEncryptorTest, RoundTripIsDeterministicAndOneLine) {
  for (std::string text :
       {std::string(), std::string("a"), std::string(15, 'x'), std::string(16, 'y'),
        std::string("<Root>\n  <Player name=\"Zoë ✓\" />\n</Root>"), std::string(100000, 'z')}) {
    const std::string cipher = DataEncryptor::Encrypt(text);
    EXPECT_EQ(cipher, DataEncryptor::Encrypt(text)) << "ECB without salt gives the same text every time";
    EXPECT_EQ(cipher.find_first_of("\r\n"), std::string::npos);
    const std::size_t padded = (text.size() / 16 + 1) * 16;  // PKCS#7 always adds 1..16 bytes
    // Base64 writes 4 characters for each 3 bytes begun. 15 characters pad to 16 bytes and give 24
    // characters; 16 characters pad to 32 bytes and give 44.
    EXPECT_EQ(cipher.size(), 4 * ((padded + 2) / 3));
    EXPECT_NE(cipher, text);
    EXPECT_EQ(DataEncryptor::Decrypt(cipher), text);
  }
}

TEST(DataEncryptorTest, FolderNameHasNoSlashAndDependsOnTheKey) {
  std::string withSlash;
  // Looks for a name whose cipher text holds a slash, as the replacement by '#' would otherwise go
  // untested. The loop ends at the first hit.
  for (int i = 0; i < 200 && withSlash.empty(); ++i)
    if (DataEncryptor::Encrypt("Folder" + std::to_string(i)).find('/') != std::string::npos)
      withSlash = "Folder" + std::to_string(i);
  ASSERT_FALSE(withSlash.empty());
  const std::string name = DataEncryptor::GetEncryptedString(withSlash);
  EXPECT_EQ(name.find('/'), std::string::npos);
  std::string expected = DataEncryptor::Encrypt(withSlash);
  for (char& c : expected)
    if (c == '/') c = '#';
  EXPECT_EQ(name, expected);

  const std::string folder = DataEncryptor::GetEncryptedString("QVSDataGame");
  // The 11 characters pad to one 16-byte block, which is 24 characters in Base64.
  EXPECT_EQ(folder.size(), 24u);
  ASSERT_TRUE(DataEncryptor::SetKeyNumber("0123456789abcdef0123456789abcdef"));
  EXPECT_NE(DataEncryptor::GetEncryptedString("QVSDataGame"), folder);
  ASSERT_TRUE(DataEncryptor::SetKeyNumber(DataEncryptor::kDefaultKeyNumber));
  EXPECT_EQ(DataEncryptor::GetEncryptedString("QVSDataGame"), folder);
}

TEST(DataEncryptorTest, KeyMustBe32Characters) {
  engine::Log::Clear();
  // Lengths 0, 5 and 33. Each refusal must leave the key in use unchanged and log one message,
  // hence the count of 3.
  for (std::string_view bad : {std::string_view(), std::string_view("short"),
                               std::string_view("58203719465028371946502837194650x")}) {
    EXPECT_FALSE(DataEncryptor::SetKeyNumber(bad));
    EXPECT_EQ(DataEncryptor::KeyNumber(), DataEncryptor::kDefaultKeyNumber);
  }
  EXPECT_EQ(engine::Log::Count("must be 32 characters"), 3u);
}

TEST(DataEncryptorTest, TextThatIsNotBase64ComesBackUnchanged) {
  for (std::string_view text :
       {"<UserData><Coin value=\"5\" /></UserData>", "abc", "abcd=efg", "ab=c", "abc===", "a-bc", "Zm9v!"}) {
    auto plain = DataEncryptor::Decrypt(text);
    // Such text is taken as already plain, so the result holds the input and is not an error.
    ASSERT_TRUE(plain) << text;
    EXPECT_EQ(*plain, text);
  }
}

TEST(DataEncryptorTest, Base64ThatDoesNotDecipherIsAnError) {
  const std::string good = DataEncryptor::Encrypt("some profile text");
  // Runs at once and restores the default key before returning, so the loop below deciphers with a
  // key other than the one used here.
  const std::string otherKey = [] {
    DataEncryptor::SetKeyNumber("0123456789abcdef0123456789abcdef");
    std::string c = DataEncryptor::Encrypt("some profile text, longer than one block");
    DataEncryptor::SetKeyNumber(DataEncryptor::kDefaultKeyNumber);
    return c;
  }();
  // All four texts are valid Base64, so they get past the plain-text rule and fail later. The 20
  // bytes are no multiple of 16, and the empty text has no block at all, whereas even an empty
  // plain text enciphers to 16 bytes.
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"padding byte 0", BlockWithBadPadding(), "padding"},
      {"another key", otherKey, "padding"},
      {"not whole blocks", DataEncryptor::EncodeBase64("twenty bytes long!!!"), "not whole 16-byte blocks"},
      {"empty", "", "not whole 16-byte blocks"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DataEncryptor::Decrypt(c.text, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_EQ(DataEncryptor::Decrypt(good), "some profile text");
}

TEST(DataEncryptorTest, Base64ReadingRules) {
  EXPECT_EQ(DataEncryptor::EncodeBase64(""), "");
  EXPECT_EQ(DataEncryptor::EncodeBase64("f"), "Zg==");
  EXPECT_EQ(DataEncryptor::EncodeBase64("fo"), "Zm8=");
  EXPECT_EQ(DataEncryptor::EncodeBase64("foo"), "Zm9v");
  // The bits 11111011 11111111 split into 62, 63 and 60, which are '+', '/' and '8', so both
  // special characters of the alphabet are covered.
  EXPECT_EQ(DataEncryptor::EncodeBase64(std::string("\xfb\xff", 2)), "+/8=");
  EXPECT_EQ(DataEncryptor::DecodeBase64("Zg=="), "f");
  EXPECT_EQ(DataEncryptor::DecodeBase64("Zm8="), "fo");
  EXPECT_EQ(DataEncryptor::DecodeBase64(" Zm9v\r\nYmFy\n"), "foobar");
  EXPECT_EQ(DataEncryptor::DecodeBase64("+/8="), std::string("\xfb\xff", 2));
  // Covers too little padding, padding before the end, an incomplete group and a foreign
  // character, both at the end and inside a group.
  for (std::string_view bad :
       {"Zg=", "Z===", "Zg==Zg==", "Zm9", "Zm9v!", "=Zm9", "Zm9vYmFyZg==Zm9v", "Zm9vYmF!Zm9v"})
    EXPECT_FALSE(DataEncryptor::DecodeBase64(bad)) << bad;
}

// Line breaks at any place within the groups, on texts long enough to hold many whole groups.
TEST(DataEncryptorTest, Base64DecodesWhatItEncodedWhereverLinesBreak) {
  std::string bytes;
  for (int n = 0; n < 100; ++n) {
    const std::string encoded = DataEncryptor::EncodeBase64(bytes);
    for (std::size_t every : {1, 3, 4, 5, 9}) {
      std::string broken;
      for (std::size_t k = 0; k < encoded.size(); ++k) {
        // Breaks go before the characters at every - 1, 2 * every - 1 and so on: for 3, before
        // positions 2, 5 and 8. As Base64 groups have 4 characters, the break falls at changing
        // places within them.
        if (k % every == every - 1) broken += "\r\n";
        broken += encoded[k];
      }
      EXPECT_EQ(DataEncryptor::DecodeBase64(broken), bytes) << broken;
    }
    // Adds one byte per pass, so lengths 0 to 99 cover all three padding cases. The cast wraps the
    // value: n = 7 gives 270, stored as 14.
    bytes += static_cast<char>(n * 37 + 11);
  }
}

// The files must stay readable by the standard tool, with the key given in hex, both ways.
TEST(DataEncryptorTest, OpensslCommandLineReadsAndWritesTheSameFormat) {
  if (!HaveOpenssl()) GTEST_SKIP() << "no /usr/bin/openssl";
  TempDir dir;
  const std::string text = "<DeviceSetting>\n  <Sound value=\"1\" />\n</DeviceSetting>\n";
  const auto ours = dir.Write("ours", DataEncryptor::Encrypt(text));
  EXPECT_EQ(Openssl(ours), text);
  const auto plain = dir.Write("plain", text);
  auto theirs = Openssl(plain, true);
  ASSERT_TRUE(theirs);
  // Equality is possible because a key given in hex uses no salt and ECB no starting vector, and
  // -A keeps the Base64 on one line.
  EXPECT_EQ(*theirs, DataEncryptor::Encrypt(text));
  EXPECT_EQ(DataEncryptor::Decrypt(*theirs), text);
}

}  // namespace
