#include <gtest/gtest.h>

#include <csignal>

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// The game in its window under a private X server, playing a level file (a level being edited)
// to a win: its result reaches the player's profile only as the level --number names. The
// fixture 12.json wins with three stars on its one move, (2,3) swapped left.
namespace {

namespace fs = std::filesystem;

const char* kGeometryLine =
    R"(board 5x5: cell \(0,0\) at window \(([-\d.]+), ([-\d.]+)\), cell pitch ([\d.]+) px)";

TEST(GameLevelFile, StoresItsResultOnlyAsTheNumberGiven) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (!e2e::Which(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  struct Case {
    std::vector<std::string> extra;
    int storedAs;  // 0: nowhere
  };
  const Case cases[] = {{{}, 0}, {{"--number", "5"}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedAs);
    e2e::Xvfb x;
    if (!x.Start(900, 1400)) GTEST_SKIP() << "Xvfb does not start here";
    testsupport::TempDir dir;
    const fs::path data = dir / "data", err = dir / "game.err";
    // Leak checking is off for the windowed game (see the window tests: X11 libraries loaded and
    // unloaded at run time show up as leaks of no known library).
    std::vector<std::string> env = apptest::IsolatedEnv(dir.Path());
    env.insert(env.end(), {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"});
    std::vector<std::string> args{e2e::GameProgram().string(),
                                  "--level-file",
                                  apptest::Fixture("12.json").string(),
                                  "--data-dir",
                                  data.string(),
                                  "--offline"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    e2e::Child game;
    ASSERT_TRUE(game.Start(e2e::WithWatchdog(args), env, dir / "game.out", err));
    const auto geometry = e2e::WaitForLine(err, kGeometryLine, 60, &game);
    ASSERT_TRUE(geometry) << e2e::ReadAll(err);
    const int x2 = static_cast<int>(std::stof((*geometry)[1]) + 2 * std::stof((*geometry)[3]));
    const int y4 = static_cast<int>(std::stof((*geometry)[2]) + 4 * std::stof((*geometry)[3]));
    ASSERT_TRUE(e2e::WaitForLine(err, "board state WAITING_USER_SWAP", 60, &game)) << e2e::ReadAll(err);
    auto [found, id] = e2e::Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^TELLIMOOR$"},
                                env, dir.Path(), 20);
    ASSERT_EQ(found, 0) << "no game window";
    const std::string window = id.substr(0, id.find('\n'));
    // The highlight starts on (2,2) and shows at the first arrow: on to (2,3), take it, swap left.
    ASSERT_EQ(e2e::Run({"xdotool", "mousemove", "--window", window, std::to_string(x2), std::to_string(y4),
                        "sleep", "0.1", "key", "--delay", "150", "Right", "Right", "Return", "Left"},
                       env, dir.Path(), 20)
                  .first,
              0);
    // The level ends on that move: the win popup opens (the board stored the result just before).
    const auto lastMove = e2e::WaitForLine(err, "moves left 0\n", 30, &game);
    ASSERT_TRUE(lastMove) << e2e::ReadAll(err);
    const auto after = static_cast<std::size_t>(lastMove->position(0) + lastMove->length(0));
    ASSERT_TRUE(e2e::WaitForLine(err, "board state OPENING_POPUP", 60, &game, after)) << e2e::ReadAll(err);
    // Closed as a player closes it (SDL turns the polite stop into the window's close); what the
    // level stored is on disk afterwards.
    kill(game.Pid(), SIGTERM);
    const auto status = game.Wait(30);
    ASSERT_TRUE(status) << "the game is still running after the close";
    ASSERT_EQ(*status, 0) << e2e::ReadAll(err);

    const auto me = apptest::StoredProfile(data);
    ASSERT_TRUE(me) << "the player's profile is there";
    for (int level = 1; level <= PlayerUserInfor::kLevelCount; ++level) {
      const auto k = static_cast<std::size_t>(level - 1);
      if (level == c.storedAs) {
        EXPECT_GT(me->arrLevelScore[k], 0);
        EXPECT_EQ(me->arrStar[k], 3);
      } else {
        ASSERT_EQ(me->arrLevelScore[k], 0) << "level " << level;
      }
    }
    if (c.storedAs == 0) {
      EXPECT_EQ(me->iCoin, 0) << "no three-star bonus for a level kept nowhere";
      EXPECT_LE(me->iLevelActive, 1) << "nothing unlocked";
    } else {
      EXPECT_GT(me->iCoin, 0) << "the first three-star win of level 5 pays its bonus";
    }
  }
}

}  // namespace
