// The server's settings from the command line, a settings file and the environment, each kind of
// option, and which source wins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "server/ServerSettings.h"
#include "tests/support/TestSupport.h"

namespace {

using server::ServerSettings;

// The two operators lead straight to the settings, so a test writes parsed->threads but
// parsed.outcome.exitCode. Neither looks at the exit code: a test that depends on a successful
// parse has to check it first.
struct Parsed {
  server::SettingsOutcome outcome;
  const ServerSettings& operator*() const { return outcome.settings; }
  const ServerSettings* operator->() const { return &outcome.settings; }
};

Parsed Parse(std::vector<std::string> args) {
  // The program name takes argv[0], so the options begin at argv[1] as in a real start. It goes in
  // before the pointers are collected, because inserting moves the strings they would point into.
  args.insert(args.begin(), "tellimoor-server");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return {server::ParseSettings(static_cast<int>(argv.size()), argv.data())};
}

// Sets an environment variable for the life of the test.
class Env {
 public:
  Env(std::string name, const std::string& value) : name_(std::move(name)) {
    // The last argument, 1, replaces a value the variable already has.
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~Env() { unsetenv(name_.c_str()); }
  // A copy would unset the variable as soon as the first of the two objects died.
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  std::string name_;
};

TEST(Settings, EachKindOfOptionIsReadFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const ServerSettings&)> holds;
  };
  const Case cases[] = {
      {{"--listen", "[::1]:9000"}, [](auto& s) { return s.listen == "[::1]:9000"; }},
      {{"--threads", "3"}, [](auto& s) { return s.threads == 3; }},
      {{"--rate-limit", "12.5"}, [](auto& s) { return s.rateLimit == 12.5; }},
      {{"--max-body", "1048576"}, [](auto& s) { return s.maxBodyBytes == 1048576u; }},
      {{"--shutdown-grace", "3"}, [](auto& s) { return s.shutdownGrace == std::chrono::seconds(3); }},
      {{"--sqlite-synchronous", "FULL"}, [](auto& s) { return s.sqliteSynchronous == "FULL"; }},
      {{"--remote-min_level_show_rate", "4"},
       [](auto& s) { return s.remoteConfig.at("min_level_show_rate") == "4"; }},
  };
  for (const auto& c : cases) {
    auto parsed = Parse(c.args);
    ASSERT_FALSE(parsed.outcome.exitCode) << c.args[0];
    EXPECT_TRUE(c.holds(*parsed)) << c.args[0];
  }
}

TEST(Settings, WithoutOptionsTheDefaultsHold) {
  auto parsed = Parse({});
  ASSERT_FALSE(parsed.outcome.exitCode);
  EXPECT_EQ(parsed->shutdownGrace, std::chrono::seconds(10));
  EXPECT_EQ(parsed->publicUrl, "http://127.0.0.1:8080");
  EXPECT_EQ(parsed->remoteConfig, server::DefaultRemoteConfig());
}

TEST(Settings, TheCommandLineWinsOverTheFileWhichWinsOverTheEnvironment) {
  testsupport::TempDir dir;
  // The file leaves out the rate burst, which only the environment sets below, so the test also
  // shows that the sources are merged option by option.
  auto file = dir.Write("server.toml", "threads = 2\nshutdown-grace = 2\n").string();
  Env threads("TELLIMOOR_SERVER_THREADS", "5");
  Env grace("TELLIMOOR_SERVER_SHUTDOWN_GRACE", "5");
  Env burst("TELLIMOOR_SERVER_RATE_BURST", "5");
  {
    auto parsed = Parse({});
    EXPECT_EQ(parsed->threads, 5);
    EXPECT_EQ(parsed->shutdownGrace, std::chrono::seconds(5));
  }
  {
    auto parsed = Parse({"--settings", file});
    EXPECT_EQ(parsed->threads, 2);
    EXPECT_EQ(parsed->shutdownGrace, std::chrono::seconds(2));
    // The file was read but says nothing of this option, so the environment's 5 still holds.
    EXPECT_EQ(parsed->rateBurst, 5.0);
  }
  // All three sources now name both options: 7 on the command line, 2 in the file and 5 in the
  // environment.
  auto parsed = Parse({"--settings", file, "--threads", "7", "--shutdown-grace", "7"});
  EXPECT_EQ(parsed->threads, 7);
  EXPECT_EQ(parsed->shutdownGrace, std::chrono::seconds(7));
}

TEST(Settings, ABadValueStopsTheProgram) {
  // The first entry spells out its type because the loop deduces the element type from it; the
  // plain braces after it are converted to that.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--sqlite-synchronous", "OFF"},
                                               {"--threads", "many"},
                                               {"--shutdown-grace", "soon"},
                                               {"--no-such-option"}}) {
    auto parsed = Parse(args);
    // The code is optional and is dereferenced on the next line, so its presence is asserted
    // first. A code of 0 would report success to the caller of the program, hence the second
    // check.
    ASSERT_TRUE(parsed.outcome.exitCode) << args[0];
    EXPECT_NE(*parsed.outcome.exitCode, 0) << args[0];
  }
}

}  // namespace
