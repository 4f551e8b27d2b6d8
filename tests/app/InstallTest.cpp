#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

// The game installed as a desktop game is installed, into a prefix of its own, and run from there
// with nothing pointing it at the source tree.
namespace {

namespace fs = std::filesystem;

TEST(Install, TheInstalledGameRunsOnItsOwnResourcesWhereverThePrefixIsMoved) {
  testsupport::TempDir dir;
  const fs::path prefix = dir / "prefix";
  auto [installed, out] = e2e::Run(
      {TELLIMOOR_CMAKE, "--install", TELLIMOOR_BUILD_DIR, "--prefix", prefix.string()}, {}, dir.Path(), 300);
  ASSERT_EQ(installed, 0) << e2e::ReadAll(dir / "run.err");
  for (const char* program : {"tellimoor", "tellimoor-sim", "tellimoor-server"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / program)) << program;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/tellimoor/Levels/1.json"));
  const std::string entry = e2e::ReadAll(prefix / "share/applications/tellimoor.desktop");
  for (const char* line :
       {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=tellimoor\n", "\nIcon=tellimoor\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
  if (fs::exists(fs::path(TELLIMOOR_TEST_RESOURCES) / "Icons/tellimoor.png")) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/256x256/apps/tellimoor.png"));
  }

  // Moved elsewhere, as a package manager or a person copying the folder would.
  const fs::path moved = dir / "elsewhere";
  fs::rename(prefix, moved);
  auto env = apptest::IsolatedEnv(dir.Path());
  env.push_back("TELLIMOOR_RESOURCES=");
  const std::vector<std::string> bot{
      (moved / "bin/tellimoor-sim").string(), "bot", "--level", "1", "--runs", "1"};
  auto [status, summary] = e2e::Run(bot, env, dir.Path(), 120);
  ASSERT_EQ(status, 0) << e2e::ReadAll(dir / "run.err");
  EXPECT_NE(summary.find("\"runs\""), std::string::npos) << summary;
  // Its own copy, not the source tree's: without the installed level there is no level 1.
  fs::remove(moved / "share/tellimoor/Levels/1.json");
  EXPECT_EQ(e2e::Run(bot, env, dir.Path(), 120).first, 2) << e2e::ReadAll(dir / "run.err");
}

}  // namespace
