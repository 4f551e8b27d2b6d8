#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// The benchmark program, run twice at once as two people (or two CI jobs) would: each run keeps
// its files in a folder of its own and removes it, and none reaches a player's files.
namespace {

namespace fs = std::filesystem;

TEST(BenchProgram, TwoRunsAtOnceShareNoFilesAndLeaveNone) {
#ifndef TELLIMOOR_BENCH_PROGRAM
  GTEST_SKIP() << "the benchmarks are not built (TELLIMOOR_BUILD_BENCH is off)";
#else
  testsupport::TempDir dir;
  std::vector<std::string> env = apptest::IsolatedEnv(dir.Path());
  env.push_back("SDL_VIDEODRIVER=dummy");
  // One benchmark of each kind that writes files: a level copy and player files, bot games, the
  // profile files, the play scene opened in a window.
  const std::vector<std::string> args{
      TELLIMOOR_BENCH_PROGRAM,
      "--benchmark_filter=BM_LoadLevelAndBuildBoard|BM_BotGames/level12_greedy|BM_LoadProfile|"
      "BM_OpenPlaySceneAndFirstFrame",
      "--benchmark_min_time=0.01"};
  e2e::Child first, second;
  ASSERT_TRUE(first.Start(args, env, dir / "first.out", dir / "first.err"));
  ASSERT_TRUE(second.Start(args, env, dir / "second.out", dir / "second.err"));
  const auto a = first.Wait(240), b = second.Wait(240);
  ASSERT_TRUE(a && b) << "still running";
  EXPECT_EQ(*a, 0) << e2e::ReadAll(dir / "first.err");
  EXPECT_EQ(*b, 0) << e2e::ReadAll(dir / "second.err");
  for (const char* out : {"first.out", "second.out"})
    EXPECT_NE(e2e::ReadAll(dir / out).find("BM_OpenPlaySceneAndFirstFrame"), std::string::npos) << out;
  std::string left;
  for (const auto& entry : fs::directory_iterator(dir / "tmp"))
    left += entry.path().filename().string() + " ";
  EXPECT_EQ(left, "") << "left in the temporary folder";
  EXPECT_FALSE(fs::exists(dir / "xdg/tellimoor"));
  EXPECT_FALSE(fs::exists(dir / "home/.local/share/tellimoor"));
#endif
}

}  // namespace
