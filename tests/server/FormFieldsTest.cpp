/*
 * Exercises form parsing and rate limiting through direct calls, with no server running.
 */
#include <gtest/gtest.h>

#include "server/http/FormFields.h"
#include "server/http/RateLimiter.h"

using server::FormFields;

TEST(FormFields, DecodesFieldsInOrder) {
  std::string error;
  // Five fields come out: the empty pieces between "&&" and after the last "&" count for nothing,
  // while "flag" without "=" counts as a field with an empty value.
  auto form =
      FormFields::Parse("keycode=abc&name=A%20b+c&empty=&flag&&json=%5B%7B%22L%22%3A%221%22%7D%5D&", error);
  ASSERT_TRUE(form) << error;
  EXPECT_EQ(form->Size(), 5u);
  EXPECT_EQ(*form->Find("keycode"), "abc");
  EXPECT_EQ(*form->Find("name"), "A b c");
  EXPECT_EQ(*form->Find("empty"), "");
  EXPECT_EQ(*form->Find("flag"), "");
  EXPECT_EQ(*form->Find("json"), "[{\"L\":\"1\"}]");
  EXPECT_EQ(form->Find("missing"), nullptr);
  // The explicit length 2 keeps the leading NUL, which would otherwise end the expected string at
  // once.
  EXPECT_EQ(*FormFields::Decode("%00%ff"), std::string("\0\xff", 2));
}

TEST(FormFields, RefusesBrokenForms) {
  struct Case {
    const char* text;
    const char* why;
  };
  for (auto c : {Case{"a=%4", "broken escape"}, Case{"a=%zz", "broken escape"}, Case{"a=%", "broken escape"},
                 Case{"a=1&a=2", "repeated"}, Case{"=1", "without a name"}, Case{"%=1", "broken escape"}}) {
    std::string error;
    EXPECT_FALSE(FormFields::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
  }
  // The names all differ, so the repeated-name rule cannot be what refuses these 65 fields.
  std::string many, error;
  for (int i = 0; i < 65; ++i) many += "f" + std::to_string(i) + "=1&";
  EXPECT_FALSE(FormFields::Parse(many, error));
}

TEST(RateLimiter, RefillsAtItsRatePerAddress) {
  // Ten a second with a burst of three: after 50 ms half a permit is back, which is too little,
  // and after 110 ms a whole one is.
  server::RateLimiter limiter(10, 3);
  auto t0 = server::RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_FALSE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("b", t0));  // another address has its own bucket
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(50)));
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(110)));
  EXPECT_TRUE(server::RateLimiter(0, 0).Allow("a", t0));
}
