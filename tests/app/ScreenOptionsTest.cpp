/*
 * Runs the simulator and the windowed game as child processes with --window and --safe-area, and
 * judges them by exit status, reported text and, for the game, the size of the picture it saves.
 * Start gives each run a home under the test's temporary folder. Two tests pass good values and
 * look for them in the "screen" line; the third passes malformed ones to both programs and wants
 * them refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// The screen size and safe area both programs take, as a test of the screen fitting sets them.
namespace {

using apptest::Fixture;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// SDL's dummy video driver lets the game open its window with no display. Runs in one folder share
// the name run.err, so its text is copied into the result before another run starts.
ProgramRun Start(const testsupport::TempDir& dir, std::vector<std::string> args) {
  auto env = apptest::IsolatedEnv(dir.Path());
  env.push_back("SDL_VIDEODRIVER=dummy");
  auto [status, out] = e2e::Run(args, env, dir.Path(), 120);
  return {status, out, e2e::ReadAll(dir / "run.err")};
}

TEST(ScreenOptions, TheSimulatorPlaysOnTheScreenGiven) {
  testsupport::TempDir dir;
  const auto log = dir / "dev.log";
  const ProgramRun run =
      Start(dir, {apptest::SimProgram().string(), "play", "--level", Fixture("12.json").string(), "--window",
                  "1080x2340", "--safe-area", "80,60,0,12", "--log", log.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The option lists top, bottom, left, right. All four numbers differ, so two sides taken in the
  // wrong order would change this line.
  EXPECT_NE(e2e::ReadAll(log).find("screen 1080x2340, safe area top 80 bottom 60 left 0 right 12\n"),
            std::string::npos)
      << e2e::ReadAll(log);
  const ProgramRun bot = Start(dir, {apptest::SimProgram().string(), "bot", "--level", "12", "--level-file",
                                     Fixture("12.json").string(), "--runs", "1", "--window", "540x960"});
  EXPECT_EQ(bot.status, 0) << bot.err;
}

TEST(ScreenOptions, TheWindowIsTheScreenGiven) {
  testsupport::TempDir dir;
  const auto shot = dir / "shot.png";
  const ProgramRun run =
      Start(dir, {TELLIMOOR_GAME_PROGRAM, "--level-file", Fixture("12.json").string(), "--screenshot",
                  shot.string(), "--frames", "2", "--data-dir", (dir / "data").string(), "--offline",
                  "--window", "540x1170", "--safe-area", "44,34,0,0"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("screen 540x1170, safe area top 44 bottom 34 left 0 right 0\n"), std::string::npos)
      << run.err;
  // The picture's size, from the PNG header (big-endian width and height after the signature).
  const std::string png = e2e::ReadAll(shot);
  // Signature (8 bytes), chunk length (4) and chunk type (4) put the width at 16 and the height at
  // 20; a shorter file must stop here, before word reads past its end.
  ASSERT_GE(png.size(), 24u);
  auto word = [&png](std::size_t at) {
    uint32_t v = 0;
    // Without the cast a byte above 127 would be sign-extended where char is signed and spoil the
    // higher bits. 1170 is stored as 0, 0, 4, 146: 4 * 256 + 146.
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(png[at + k]);
    return v;
  };
  EXPECT_EQ(word(16), 540u);
  EXPECT_EQ(word(20), 1170u);
}

TEST(ScreenOptions, BadValuesAreOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> bad{
      {"--window", "720"},
      {"--window", "0x1280"},
      {"--window", "720x1280x2"},
      {"--window", "99999x100"},
      {"--window", "720 x 1280"},
      {"--safe-area", "80,60,0"},
      {"--safe-area", "a,b,c,d"},
      {"--safe-area", "80,-1,0,0"},
      {"--safe-area", "80,60,0,0,0"},
      {"--safe-area", "700,600,0,0"},  // covers the whole default screen
  };
  for (const auto& options : bad) {
    for (const bool window : {false, true}) {
      SCOPED_TRACE((window ? "tellimoor " : "tellimoor-sim play ") + options[0] + " " + options[1]);
      testsupport::TempDir dir;
      const std::string level = Fixture("12.json").string();
      std::vector<std::string> args =
          window ? std::vector<std::string>{TELLIMOOR_GAME_PROGRAM, "--level-file", level}
                 : std::vector<std::string>{apptest::SimProgram(), "play", "--level", level};
      args.insert(args.end(), options.begin(), options.end());
      const ProgramRun run = Start(dir, args);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_NE(run.err.find(options[0] == "--safe-area" ? "safe area" : "size"), std::string::npos)
          << run.err;
    }
  }
}

}  // namespace
