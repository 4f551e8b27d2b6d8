#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// A run killed at each rename of its saves in turn (strace stops it as it enters the call): the
// profile left behind always reads back as one state, the won level's result together with the
// level it unlocks.
namespace {

namespace fs = std::filesystem;

TEST(SimKilledSave, AKillBetweenTheTwoFilesLeavesTheResultAndTheUnlockedLevelTogether) {
  if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
  testsupport::TempDir scratch;
  const fs::path actions = scratch.Write("actions.json", R"([{"swap": [2, 3, "LEFT"]}])");
  bool completed = false;
  for (int when = 1; when <= 40 && !completed; ++when) {
    SCOPED_TRACE("killed at rename " + std::to_string(when));
    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    const std::vector<std::string> args = {
        "/usr/bin/strace",
        "-f",
        "-o",
        "/dev/null",
        "-e",
        "trace=rename,renameat,renameat2",
        "-e",
        "inject=rename,renameat,renameat2:signal=SIGKILL:when=" + std::to_string(when),
        apptest::SimProgram().string(),
        "play",
        "--level",
        apptest::Fixture("12.json").string(),
        "--number",
        "1",
        "--actions",
        actions.string(),
        "--data-dir",
        data.string()};
    auto env = apptest::IsolatedEnv(dir.Path());
    env.push_back("ASAN_OPTIONS=detect_leaks=0");  // the leak check cannot run under a tracer
    const auto [status, out] = e2e::Run(args, env, dir.Path(), 120);
    completed = status == 0;
    const auto me = apptest::StoredProfile(data);
    if (!me) continue;  // killed before the first profile was written
    ASSERT_TRUE(me->HasLevelArrays());
    const bool won = me->arrLevelScore[0] > 0;
    EXPECT_EQ(me->iLevelActive >= 2, won)
        << "unlocked " << me->iLevelActive << ", score " << me->arrLevelScore[0];
    if (won) {
      EXPECT_EQ(me->arrStar[0], 3);
      EXPECT_GE(me->iStar, 3);
    }
  }
  EXPECT_TRUE(completed) << "a run with no kill at all ends the loop";
}

}  // namespace
