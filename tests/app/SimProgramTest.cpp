#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Resources.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// tellimoor-sim as scripts run it. The fixture 12.json is a 5 x 5 board of fixed pieces with one
// move: swapping (2,3) left lines up the three blue cookies it asks for, a three-star win.
namespace {

namespace fs = std::filesystem;
using apptest::Fixture;
using apptest::SimProgram;

const char* kWinningSwap = R"([{"swap": [2, 3, "LEFT"]}])";

using apptest::Sim;
using apptest::SimRun;

// The "end" event of a play trace.
nlohmann::json EndOf(const std::string& trace) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.value("ev", "") == "end") return event;
  }
  return {};
}

// No subcommand reads or writes a player's own files: without --data-dir each run keeps its
// player files in a temporary folder of its own and removes it at the end, also when it fails.
TEST(SimProgram, NoSubcommandTouchesThePlayersFiles) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  testsupport::TempDir scratch;
  const fs::path actions = scratch.Write("actions.json", kWinningSwap);
  const std::string level = Fixture("12.json").string();
  const Case cases[] = {
      {"play", {"play", "--level", level, "--actions", actions.string()}, 0},
      {"play with bad actions", {"play", "--level", level, "--actions", (scratch / "none.json").string()}, 2},
      {"bot", {"bot", "--level", "12", "--level-file", level, "--runs", "2"}, 0},
      {"bot on a shipped level", {"bot", "--level", "1", "--runs", "1", "--policy", "random"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const SimRun run = Sim(dir, c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_FALSE(fs::exists(dir / "home/.local/share/tellimoor"));
    EXPECT_FALSE(fs::exists(dir / "xdg/tellimoor"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the run's temporary data directory is removed";
  }
}

// With --data-dir the run's player files are kept there: a level file's result is stored as the
// level its name carries, else as --number says.
TEST(SimProgram, PlayStoresIntoTheDataDirectoryGiven) {
  struct Case {
    std::vector<std::string> extra;
    int level;
  };
  const Case cases[] = {{{}, 12}, {{"--number", "5"}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    testsupport::TempDir dir;
    const fs::path actions = dir.Write("actions.json", kWinningSwap);
    std::vector<std::string> args{"play",           "--level",    Fixture("12.json").string(), "--actions",
                                  actions.string(), "--data-dir", (dir / "data").string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const SimRun run = Sim(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto end = EndOf(run.out);
    ASSERT_EQ(end.value("stars", 0), 3) << run.out;
    auto me = apptest::StoredProfile(dir / "data");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->arrLevelScore[static_cast<std::size_t>(c.level - 1)], end["score"].get<int>());
    EXPECT_EQ(me->arrStar[static_cast<std::size_t>(c.level - 1)], 3);
    EXPECT_EQ(me->iCoin, end["bonus"].get<int>());
    EXPECT_GT(me->iCoin, 0) << "the first three-star win pays its bonus";
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  }
}

// Level 0 (the play scene opened on its own) keeps no result, so it has no bonus mark to pay its
// three-star coins only once: it pays them never, however often it is won.
TEST(SimProgram, LevelZeroNeverPaysTheThreeStarBonus) {
  testsupport::TempDir dir;
  const fs::path actions = dir.Write("actions.json", kWinningSwap);
  const fs::path level0 = dir / "0.json";
  fs::copy_file(Fixture("12.json"), level0);
  for (int win = 1; win <= 2; ++win) {
    SCOPED_TRACE(win);
    const SimRun run = Sim(dir, {"play", "--level", level0.string(), "--actions", actions.string(),
                                 "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto end = EndOf(run.out);
    EXPECT_EQ(end.value("stars", 0), 3) << run.out;
    EXPECT_EQ(end.value("bonus", -1), 0);
  }
  auto me = apptest::StoredProfile(dir / "data");
  ASSERT_TRUE(me);
  EXPECT_EQ(me->iCoin, 0);
  for (int level = 1; level <= PlayerUserInfor::kLevelCount; ++level)
    ASSERT_EQ(me->arrLevelScore[static_cast<std::size_t>(level - 1)], 0) << "level " << level;
}

// `bot --level N` plays level N, the one its summary names: the same games as the shipped file
// of that level given as the level file. Level 0 is a level of its own, not level 1.
TEST(SimProgram, BotPlaysTheLevelItPrints) {
  for (const char* level : {"0", "1"}) {
    SCOPED_TRACE(level);
    testsupport::TempDir dir;
    const std::vector<std::string> common{"bot",     "--level",  level,    "--runs", "1",
                                          "--games", "--policy", "random", "--seed", "5"};
    const SimRun shipped = Sim(dir, common);
    std::vector<std::string> fromFile = common;
    const fs::path file = engine::Resources::Root() / "Levels" / (std::string(level) + ".json");
    fromFile.insert(fromFile.end(), {"--level-file", file.string()});
    const SimRun named = Sim(dir, fromFile);
    ASSERT_EQ(shipped.status, 0) << shipped.err;
    ASSERT_EQ(named.status, 0) << named.err;
    const auto a = nlohmann::json::parse(shipped.out), b = nlohmann::json::parse(named.out);
    EXPECT_EQ(a["level"], std::stoi(level));
    EXPECT_EQ(a["games"], b["games"]);
  }
}

}  // namespace

namespace {

// The bot plays a level file as the level its name carries, as `play` does; without a level or a
// file it says what it needs.
TEST(SimProgram, TheBotTakesALevelFilesNumberFromItsName) {
  testsupport::TempDir dir;
  const SimRun run = Sim(dir, {"bot", "--level-file", Fixture("12.json").string(), "--runs", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["level"], 12);
  const SimRun none = Sim(dir, {"bot", "--runs", "1"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("--level or --level-file is required"), std::string::npos) << none.err;
}

}  // namespace
