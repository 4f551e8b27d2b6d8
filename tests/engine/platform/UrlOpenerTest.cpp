/*
 * Checks which addresses may leave the program and how they reach the external opener. The fixture
 * swaps the opener command, which is state shared by the whole process, for a script that records
 * its arguments in a temporary file. Tests call the opener, then judge it by its return value, its
 * log lines and that file, which appears some time after the call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "tests/support/TestSupport.h"

using engine::Log;
using engine::UrlOpener;
using testsupport::ReadAll;
using testsupport::TempDir;

namespace {

// The opener is a script that writes the number of its arguments and then each argument on a
// line of its own, so the test sees exactly what the opener was started with.
class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    // The first argument is the output path, shifted off before counting, so only what the opener
    // appended is recorded. Writing to a .part file and renaming it means the output never exists
    // half written.
    const auto script =
        dir.Write("opener.sh",
                  "#!/bin/sh\nout=\"$1\"; shift\n"
                  "printf '%s\\n' \"$#\" \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    UrlOpener::SetCommand({script.string(), Output().string()});
  }
  // An empty command brings back the default opener, so the script does not leak into later tests.
  void TearDown() override { UrlOpener::SetCommand({}); }

  std::filesystem::path Output() const { return dir / "args.txt"; }
  // Polls every 10 ms, for about 10 seconds at most, and gives nullopt if the file never appears.
  std::optional<std::string> WaitForOutput() const {
    for (int i = 0; i < 1000; ++i) {
      if (std::filesystem::exists(Output())) return ReadAll(Output());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  TempDir dir;
};

TEST_F(UrlOpenerTest, RefusesEverythingButHttpHttpsAndMailto) {
  // The explicit length of 25 keeps the embedded NUL: 20 characters before it, then the NUL and
  // "rest". Without it the string would end early as a plain, acceptable address.
  const std::string refused[] = {
      "",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "intent://scan/#Intent;scheme=zxing;end",
      "ftp://example.com/x",
      "market://details?id=com.tellimoor.game",
      "http://",
      "https:///etc/passwd",
      "http:example.com",
      "mailto:",
      "https://example.com\n--new-window",
      std::string("https://example.com/\0rest", 25),
      " https://example.com",
      "--help",
      "example.com",
  };
  for (const auto& url : refused) {
    SCOPED_TRACE(testing::PrintToString(url));
    // Cleared each round, so the one refusal line expected below is for this address, with both
    // calls counted together.
    Log::Clear();
    EXPECT_FALSE(UrlOpener::CommandFor(url));
    EXPECT_FALSE(UrlOpener::Open(url));
    EXPECT_EQ(Log::Count("url opener: refused"), 1u);
  }
  // An opener started by mistake would write its file a little later, so give it time before
  // checking.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(Output())) << "the opener never ran";
}

TEST_F(UrlOpenerTest, ArgumentListIsTheCommandThenTheAddress) {
  UrlOpener::SetCommand({});
  const std::string accepted[] = {
      "https://play.example.com/store/apps/details?id=com.tellimoor.game",
      "HTTP://EXAMPLE.COM",
      "mailto:support@tellimoor.example?subject=Feedback%20TELLIMOOR&body=Hi there",
  };
  for (const auto& url : accepted) {
    SCOPED_TRACE(url);
    EXPECT_EQ(UrlOpener::CommandFor(url), (std::vector<std::string>{"xdg-open", url}));
  }
  UrlOpener::SetCommand({"/usr/bin/opener", "--new-tab"});
  EXPECT_EQ(UrlOpener::CommandFor("https://a.example"),
            (std::vector<std::string>{"/usr/bin/opener", "--new-tab", "https://a.example"}));
}

TEST_F(UrlOpenerTest, OpenStartsTheOpenerWithTheAddressAsOneArgumentAndNoShell) {
  // A shell would split this at the space and run the substitutions. The script must instead count
  // one argument and get the text unchanged.
  const std::string url = "https://example.com/a b?q=$(touch pwned)&x=`id`;echo 'hi' | cat > pwned2";
  ASSERT_TRUE(UrlOpener::Open(url));
  const auto args = WaitForOutput();
  ASSERT_TRUE(args) << "the opener did not run";
  EXPECT_EQ(*args, "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_TRUE(Log::Contains("url opener: opening"));
}

TEST_F(UrlOpenerTest, MissingOpenerIsReported) {
  UrlOpener::SetCommand({(dir / "no-such-opener").string()});
  EXPECT_FALSE(UrlOpener::Open("https://example.com"));
  EXPECT_EQ(Log::Count("url opener: cannot start"), 1u);
}

}  // namespace
