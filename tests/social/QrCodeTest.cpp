/*
 * Takes player ids through the whole path from Encode and a PNG file back to Decode, then tries
 * pictures without a code and texts that are no id. Two kinds of failure are kept apart:
 * ReadGreyPicture reports a bad file through its error argument, while Decode reports through the
 * result, where no texts and no error mean that the picture simply holds no code.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "social/QrCode.h"
#include "tests/support/TestSupport.h"

TEST(QrCode, APlayersCodeReadsBackFromItsPictureFile) {
  testsupport::TempDir dir;
  for (const std::string id : {"1", "1042", "2147483647"}) {
    SCOPED_TRACE(id);
    const auto code = qr::Encode(id);
    ASSERT_TRUE(code);
    std::string error;
    ASSERT_TRUE(engine::WriteGreyPng(dir / "code.png", qr::ToPicture(*code, 3), error)) << error;
    const auto picture = engine::ReadGreyPicture(dir / "code.png", error);
    ASSERT_TRUE(picture) << error;
    const qr::Read read = qr::Decode(*picture);
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.texts.size(), 1u);
    EXPECT_EQ(read.texts[0], id);
  }
  // The card's picture: white ground, one path of modules, as many units a side as modules plus
  // the quiet zone.
  const auto code = qr::Encode("1042");
  const std::string svg = qr::ToSvg(*code, 256);
  EXPECT_NE(svg.find("width=\"256\""), std::string::npos);
  // The quiet zone is four modules on each side, hence the 8: a code of 21 modules gets a view box
  // of 29.
  EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(code->size + 8)), std::string::npos);
}

TEST(QrCode, PicturesThatAreNotPicturesOrHoldNoCodeSaySo) {
  testsupport::TempDir dir;
  std::string error;
  std::ofstream(dir / "notes.png") << "just some text";
  EXPECT_FALSE(engine::ReadGreyPicture(dir / "notes.png", error));
  EXPECT_EQ(error, "notes.png is not a PNG or JPEG picture");
  // These bytes begin like a JPEG, so the file gets past the check on its type and is reported as
  // damaged instead.
  std::ofstream(dir / "cut.jpg") << "\xFF\xD8\xFF\xE0 cut short";
  EXPECT_FALSE(engine::ReadGreyPicture(dir / "cut.jpg", error));
  EXPECT_EQ(error.rfind("damaged JPEG", 0), 0u) << error;
  EXPECT_FALSE(engine::ReadGreyPicture(dir.Path(), error));  // a folder
  // An even grey of 40 by 30 pixels is a proper picture, so finding nothing in it is no error,
  // unlike the picture without pixels below.
  const engine::GreyPicture noise{40, 30, std::vector<std::uint8_t>(40 * 30, 128)};
  const qr::Read read = qr::Decode(noise);
  EXPECT_TRUE(read.texts.empty());
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(qr::Decode(engine::GreyPicture{}).error, "empty picture");
}

TEST(QrCode, OnlyAPlainPositiveDecimalThatFits32BitsIsAPlayerId) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> id;
  };
  // 2147483647 is the largest signed 32-bit value and 2147483648 the first one too large. Leading
  // zeros are accepted, but signs, spaces and zero itself are not.
  for (const Case& k : {Case{"1042", 1042}, Case{"2147483647", 2147483647}, Case{"007", 7}, Case{"12a", {}},
                        Case{"", {}}, Case{"0", {}}, Case{"-5", {}}, Case{"+5", {}}, Case{" 12", {}},
                        Case{"12 ", {}}, Case{"2147483648", {}}, Case{"99999999999", {}}, Case{"1.5", {}}}) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(qr::ParsePlayerId(k.text), k.id);
  }
}
