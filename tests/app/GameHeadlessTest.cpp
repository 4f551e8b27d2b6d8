#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// The window program's --headless: it carries no headless runtime of its own and hands the run to
// the simulator beside it, which must play the very game the options name.
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome Start(const testsupport::TempDir& dir, std::vector<std::string> args) {
  auto [status, out] = e2e::Run(args, apptest::IsolatedEnv(dir.Path()), dir.Path(), 120);
  return {status, out, e2e::ReadAll(dir / "run.err")};
}

TEST(GameHeadless, PrintsTheSimulatorsTraceOfTheLevelAndSeedGiven) {
  const std::string game = e2e::GameProgram().string(), sim = apptest::SimProgram().string();
  const std::string shipped = (engine::Resources::Root() / "Levels" / "30.json").string();
  const std::string file = apptest::Fixture("12.json").string();
  struct Case {
    const char* what;
    std::vector<std::string> game, sim;
  };
  // A level file is played as the level --number names, else as none (not as its file name says).
  const Case cases[] = {
      {"shipped level",
       {game, "--headless", "--level", "30", "--seed", "9"},
       {sim, "play", "--level", shipped, "--seed", "9", "--number", "30", "--max-seconds", "60"}},
      {"level file",
       {game, "--headless", "--level-file", file, "--seed", "4"},
       {sim, "play", "--level", file, "--seed", "4", "--number", "0", "--max-seconds", "60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const Outcome headless = Start(dir, c.game);
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_NE(headless.out.find("\"ev\":\"final\""), std::string::npos) << headless.out;
    EXPECT_FALSE(fs::exists(dir / "home/.local/share/tellimoor")) << "a player's own files stay untouched";
    EXPECT_FALSE(fs::exists(dir / "xdg/tellimoor"));
    const Outcome expected = Start(dir, c.sim);
    ASSERT_EQ(expected.status, 0) << expected.err;
    EXPECT_EQ(headless.out, expected.out);
  }
  // The seed reaches the simulator: the pieces of a shipped level drawn at random differ with it.
  testsupport::TempDir dir;
  const Outcome other = Start(dir, {game, "--headless", "--level", "30", "--seed", "10"});
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_NE(other.out, Start(dir, cases[0].sim).out);
}

}  // namespace
