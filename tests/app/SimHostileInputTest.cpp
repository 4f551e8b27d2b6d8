/*
 * Feeds the simulator nested, oversized, out-of-range and unreadable inputs and checks how it
 * gives up. The tests write their inputs to a temporary folder and hand each case to
 * ExpectOneErrorLine, which runs the program through Sim and checks the status, length and wording
 * of the error. A wait cut short by --max-seconds is the exception: it is run through Sim directly
 * and ends with status 1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// tellimoor-sim given files and options made to break it: every case ends soon, with exit status 2
// and one short line on stderr, whatever the file holds or is.
namespace {

namespace fs = std::filesystem;
using apptest::Fixture;
using apptest::SimProgram;

struct Bad {
  const char* what;
  std::vector<std::string> args;  // after "play --level <12.json>" unless they start with a subcommand
  const char* problem;            // a part of the error line
};

struct Ended {
  int status = -1;
  std::string err;
};

// Arguments that do not start with a subcommand get a good level put before them, so {"--config",
// f} runs as "play --level 12.json --config f" and the option under test is what fails. The
// program's path goes in last because it must come first.
Ended Sim(const testsupport::TempDir& dir, std::vector<std::string> args, double seconds = 30) {
  if (args.empty() || (args[0] != "bot" && args[0] != "play")) {
    const std::vector<std::string> play{"play", "--level", Fixture("12.json").string()};
    args.insert(args.begin(), play.begin(), play.end());
  }
  args.insert(args.begin(), SimProgram().string());
  const auto [status, out] = e2e::Run(args, apptest::IsolatedEnv(dir.Path()), dir.Path(), seconds);
  return {status, e2e::ReadAll(dir / "run.err")};
}

void ExpectOneErrorLine(const testsupport::TempDir& dir, const Bad& c) {
  SCOPED_TRACE(c.what);
  const Ended run = Sim(dir, c.args);
  EXPECT_EQ(run.status, 2) << run.err.substr(0, 300);
  // Must come before the newline check: on an empty string size() - 1 wraps round to npos, which
  // is also what find returns, so silence would pass as one line.
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err.substr(0, 300);
  // The cap catches an error that repeats a huge input in full; the failure messages are cut to
  // 300 characters for the same reason.
  EXPECT_LE(run.err.size(), 400u) << run.err.substr(0, 300);
  EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err.substr(0, 300);
}

// The brackets balance, so the text is well-formed JSON and its depth of 200000 is the one thing
// to refuse.
std::string Deep() {
  return std::string(200000, '[') + std::string(200000, ']');
}

TEST(SimHostileInput, DeepOrHugeActionsAndConfigurationGiveAShortError) {
  testsupport::TempDir dir;
  const std::string huge(10 << 20, 'x');
  // The huge action must be described by its shape and the huge direction quoted only in part,
  // since the whole line has to stay within 400 characters. The last case has no quotes round its
  // x's, so it fails as JSON.
  const std::vector<Bad> cases = {
      {"deep actions",
       {"--actions", dir.Write("deep.json", Deep()).string()},
       "nested deeper than 64 levels"},
      {"deep action",
       {"--actions", dir.Write("deep1.json", "[{\"jump\": " + Deep() + "}]").string()},
       "nested deeper than 64 levels"},
      {"deep configuration",
       {"--config", dir.Write("deepc.json", "{\"coins\": " + Deep() + "}").string()},
       "nested deeper than 64 levels"},
      {"a 10 MB action",
       {"--actions", dir.Write("huge.json", "[{\"jump\": \"" + huge + "\"}]").string()},
       "actions[0]: unknown action an object of 1 members"},
      {"a 10 MB direction",
       {"--actions", dir.Write("huged.json", "[{\"swap\": [1, 2, \"" + huge + "\"]}]").string()},
       "unknown direction \"xxxx"},
      {"a 10 MB token",
       {"--config", dir.Write("hugec.json", "{\"coins\": " + huge + "}").string()},
       "not valid JSON"},
  };
  for (const Bad& c : cases) ExpectOneErrorLine(dir, c);
}

TEST(SimHostileInput, ANumberTooLargeForADoubleIsAParseError) {
  testsupport::TempDir dir;
  // 1e400 is written as JSON allows but lies beyond the largest double, about 1.8e308. The four
  // cases cover the actions, the configuration and the level file of both subcommands.
  const std::vector<Bad> cases = {
      {"actions", {"--actions", dir.Write("a.json", R"([{"wait": 1e400}])").string()}, "not valid JSON"},
      {"configuration",
       {"--config", dir.Write("c.json", R"({"swapTime": -1e400})").string()},
       "not valid JSON"},
      {"level", {"play", "--level", dir.Write("1.json", R"({"width": 1e400})").string()}, "not valid JSON"},
      {"bot level",
       {"bot", "--level", "1", "--level-file", dir.Write("2.json", R"({"height": 1e400})").string()},
       "not valid JSON"},
  };
  for (const Bad& c : cases) ExpectOneErrorLine(dir, c);
}

TEST(SimHostileInput, MaxSecondsBoundsEveryWait) {
  testsupport::TempDir dir;
  // 1.8e19 fits a double, so unlike 1e400 it gets past the parser and the time bound has to stop
  // it.
  const auto actions = dir.Write("wait.json", R"([{"wait": 1.8e19}])");
  const Ended run = Sim(dir, {"--actions", actions.string(), "--max-seconds", "20"}, 60);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("runs past --max-seconds (20.0"), std::string::npos) << run.err;
  ExpectOneErrorLine(dir, {"an endless bound", {"--max-seconds", "1e300"}, "--max-seconds"});
}

TEST(SimHostileInput, UnusableFilesAndFoldersAreRefused) {
  testsupport::TempDir dir;
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = (dir / "folder").string();
  fs::create_directories(folder);
  const std::string empty = dir.Write("empty.json", "").string();
  const std::string file = dir.Write("plain.txt", "not a folder").string();
  // Opening a FIFO that has no writer blocks, and /dev/zero and /dev/urandom have no end, so these
  // must be refused by file type, not by reading them. /dev/null has to be named as no regular
  // file, not as empty. /dev/full can be opened, but writes to it fail.
  const std::vector<Bad> cases = {
      {"config is a folder", {"--config", folder}, "is a folder, not a file"},
      {"config is empty", {"--config", empty}, "is empty"},
      {"config is /dev/null", {"--config", "/dev/null"}, "is not a regular file"},
      {"actions are a FIFO", {"--actions", fifo.string()}, "is not a regular file"},
      {"actions are /dev/zero", {"--actions", "/dev/zero"}, "is not a regular file"},
      {"level is /dev/zero", {"play", "--level", "/dev/zero"}, "is not a regular file"},
      {"level is a FIFO", {"play", "--level", fifo.string()}, "is not a regular file"},
      {"level is /dev/urandom", {"play", "--level", "/dev/urandom"}, "is not a regular file"},
      {"bot level is a FIFO",
       {"bot", "--level", "1", "--level-file", fifo.string()},
       "is not a regular file"},
      {"log is /dev/full", {"--log", "/dev/full"}, "cannot write the log file /dev/full"},
      {"data dir is a file", {"bot", "--level", "1", "--runs", "1", "--data-dir", file}, "is not a folder"},
      {"data dir under a file", {"--data-dir", file + "/data"}, "is not a folder"},
  };
  for (const Bad& c : cases) ExpectOneErrorLine(dir, c);
}

}  // namespace
