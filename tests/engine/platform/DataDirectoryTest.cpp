/*
 * Covers where the data and cache folders are found, how files are replaced whole through a
 * temporary name and a rename, how a second name keeps an older state of a file, and how a change
 * to a file is noticed. The tests work in temporary folders and look at the disk afterwards, for
 * leftovers as well as for contents. Overrides, environment variables and the working directory
 * belong to the whole process, so the folder tests undo what they set. Where a dead process is
 * needed, a test forks a child and reaps it, then uses its id in a file name.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileIdentity.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using engine::AtomicLinkFile;
using engine::AtomicWriteFile;
using engine::CacheDirectory;
using engine::DataDirectory;
using engine::IdentityOf;
using testsupport::EntriesStartingWith;
using testsupport::ReadAll;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// The player's data and the cache of rasterised pictures are found by the same rules, each
// through its own variables and its own place under the home folder.
TEST(DataDirectoryTest, ChosenFromOverrideEnvironmentXdgThenHome) {
  TempDir root;
  const auto home = root / "home";
  // The function pointers let one table of cases run against both classes, whose static functions
  // have matching signatures.
  struct Kind {
    const char* name;
    const char* ownVariable;
    const char* xdgVariable;
    std::filesystem::path underHome;
    void (*setOverride)(std::filesystem::path);
    std::filesystem::path (*path)();
  };
  const Kind kinds[] = {
      {"data", "TELLIMOOR_DATA_DIR", "XDG_DATA_HOME", home / ".local/share/tellimoor",
       DataDirectory::SetOverride, DataDirectory::Path},
      {"cache", "TELLIMOOR_CACHE_DIR", "XDG_CACHE_HOME", home / ".cache/tellimoor",
       CacheDirectory::SetOverride, CacheDirectory::Path},
  };
  // For the two variables, nullopt means unset while "" means set but empty; both must lead to the
  // same folder.
  struct Case {
    const char* name;
    std::optional<std::string> override, ownDir, xdg;
    std::optional<std::filesystem::path> expected;  // nothing: the place under the home folder
  };
  // The first three rows take away the strongest source one at a time. The own variable names the
  // folder itself, whereas the XDG variable names a parent to which "tellimoor" is added. The last
  // row matters because std::filesystem compares "slash/" and "slash" as different paths, so the
  // slash has to be dropped.
  const Case cases[] = {
      {"override wins", (root / "opt").string(), (root / "env").string(), (root / "xdg").string(),
       root / "opt"},
      {"environment next", std::nullopt, (root / "env").string(), (root / "xdg").string(), root / "env"},
      {"xdg variable", std::nullopt, std::nullopt, (root / "xdg").string(), root / "xdg" / "tellimoor"},
      {"empty values count as unset", std::nullopt, "", "", std::nullopt},
      {"relative xdg is ignored", std::nullopt, std::nullopt, "rel/xdg", std::nullopt},
      {"home", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"trailing slash", (root / "slash").string() + "/", std::nullopt, std::nullopt, root / "slash"},
  };
  // Path() creates the folder it chooses, so the home folder must lie inside the temporary one or
  // the fallback cases would create folders in the real home.
  ScopedEnv homeEnv("HOME", home.string());
  for (const auto& k : kinds) {
    // The other kind's variables must not matter.
    ScopedEnv dataEnv("TELLIMOOR_DATA_DIR", std::nullopt), cacheEnv("TELLIMOOR_CACHE_DIR", std::nullopt);
    ScopedEnv xdgData("XDG_DATA_HOME", std::nullopt), xdgCache("XDG_CACHE_HOME", std::nullopt);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(k.name) + ": " + c.name);
      // Set after the four variables above were cleared, so only the kind under test can have a
      // value in the environment.
      ScopedEnv ownEnv(k.ownVariable, c.ownDir);
      ScopedEnv xdgEnv(k.xdgVariable, c.xdg);
      // An empty path means no override, so a case without one also clears what the case before it
      // set.
      k.setOverride(c.override ? std::filesystem::path(*c.override) : std::filesystem::path());
      const auto expected = c.expected.value_or(k.underHome);
      EXPECT_EQ(k.path(), expected);
      EXPECT_TRUE(std::filesystem::is_directory(expected)) << "created on first use";
    }
    k.setOverride({});
  }
  DataDirectory::SetOverride({});
  EXPECT_EQ(DataDirectory::File("prefs.json"), DataDirectory::Path() / "prefs.json");
}

TEST(DataDirectoryTest, RelativeSettingIsMadeAbsolute) {
  TempDir root;
  const auto cwd = std::filesystem::current_path();
  // The relative value is resolved against the working directory. That is moved into the temporary
  // folder before Path() is asked, and put back afterwards for the tests that follow.
  std::filesystem::current_path(root.Path());
  {
    ScopedEnv dataEnv("TELLIMOOR_DATA_DIR", "save/here");
    DataDirectory::SetOverride({});
    EXPECT_EQ(DataDirectory::Path(), root / "save/here");
  }
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::is_directory(root / "save/here"));
}

TEST(AtomicWriteFileTest, WritesReplacesAndCreatesFolders) {
  TempDir dir;
  // The folder between the temporary one and the file does not exist yet, so the first write has
  // to create it.
  const auto file = dir / "QVSDataGame" / "UserData.xml";
  ASSERT_TRUE(AtomicWriteFile(file, "first"));
  EXPECT_EQ(ReadAll(file), "first");
  // The length of 8 is given because the data starts with a zero byte; taken as a C string it
  // would be empty, and the test would prove nothing about binary data.
  const std::string binary("\0\x01\xff rest", 8);
  ASSERT_TRUE(AtomicWriteFile(file, binary));
  EXPECT_EQ(ReadAll(file), binary);
  // Empty content is a valid save: it must replace the 8 bytes with an empty file, not be taken as
  // nothing to do.
  ASSERT_TRUE(AtomicWriteFile(file, ""));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_TRUE(EntriesStartingWith(file.parent_path(), "UserData.xml.tmp").empty())
      << "no temporary file stays";
}

TEST(AtomicWriteFileTest, FailureLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  // The target is a non-empty folder: the final rename fails after the bytes were written.
  std::filesystem::create_directories(dir / "target" / "child");
  std::string error;
  EXPECT_FALSE(AtomicWriteFile(dir / "target", "bytes", &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_NE(error.find((dir / "target").string()), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "target" / "child"));
  EXPECT_TRUE(EntriesStartingWith(dir.Path(), "target.tmp").empty());

  // A parent that is a file.
  dir.Write("plain", "x");
  // Emptied so that the text searched below can only come from the next call.
  error.clear();
  EXPECT_FALSE(AtomicWriteFile(dir / "plain" / "inner.json", "bytes", &error));
  EXPECT_NE(error.find("plain"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(dir / "plain"), "x");
  EXPECT_FALSE(AtomicWriteFile(dir / "plain" / "inner.json", "bytes")) << "the error text is optional";
}

// A temporary is named after its target, then ".tmp-", the id of the process that wrote it and a
// number. A write to the target clears temporaries whose process is gone, and must leave alone
// those of living processes, since one of them may be about to rename its file into place.
TEST(AtomicWriteFileTest, RemovesTemporariesOfDeadProcessesOnly) {
  TempDir dir;
  // Once the child has exited and been waited for, its id belongs to no process. Without the wait
  // it would stay a zombie, whose id still counts as existing.
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  // _exit skips the exit handlers and the flushing of output buffers copied by the fork, so the
  // child does not repeat the parent's work or output.
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string stale = "prefs.json.tmp-" + std::to_string(dead) + "-3";
  const std::string living = "prefs.json.tmp-1-0";  // init never dies
  const std::string mine = "prefs.json.tmp-" + std::to_string(getpid()) + "-999999";
  // Its process is just as dead as that of the stale file; only the target's name at the front
  // tells them apart.
  const std::string other = "profile.xml.tmp-" + std::to_string(dead) + "-0";
  for (const auto& name : {stale, living, mine, other}) dir.Write(name, "partial");

  ASSERT_TRUE(AtomicWriteFile(dir / "prefs.json", "{}"));
  EXPECT_FALSE(std::filesystem::exists(dir / stale));
  EXPECT_TRUE(std::filesystem::exists(dir / living));
  EXPECT_TRUE(std::filesystem::exists(dir / mine)) << "this process may be writing it right now";
  EXPECT_TRUE(std::filesystem::exists(dir / other)) << "another file's temporaries are its own business";
}

// The copy is the file as it was: a later save of the file leaves it alone, and it replaces an
// older copy without a temporary file left behind, also one a killed process left.
TEST(AtomicLinkFileTest, KeepsTheFileAsItWasUnderASecondName) {
  TempDir dir;
  const auto file = dir / "UserData.xml", copy = dir / "UserData.xml.bak";
  ASSERT_TRUE(AtomicWriteFile(file, "first"));
  ASSERT_TRUE(AtomicLinkFile(file, copy));
  EXPECT_EQ(IdentityOf(copy)->inode, IdentityOf(file)->inode) << "a second name, not a second copy";
  // The save puts a new file under the first name, so the old bytes live on under the second. Had
  // it written in place, both names would show "second", because they share one inode.
  ASSERT_TRUE(AtomicWriteFile(file, "second"));
  EXPECT_EQ(ReadAll(copy), "first");

  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  // The name a process would leave if it were killed after making the link and before renaming it
  // over the copy. Here the copy's own name is the target, so the prefix includes ".bak".
  const std::string stale = "UserData.xml.bak.tmp-" + std::to_string(dead) + "-0";
  dir.Write(stale, "first");
  ASSERT_TRUE(AtomicLinkFile(file, copy));
  EXPECT_EQ(ReadAll(copy), "second");
  EXPECT_EQ(ReadAll(file), "second");
  EXPECT_TRUE(EntriesStartingWith(dir.Path(), "UserData.xml.bak.tmp").empty());
}

TEST(AtomicLinkFileTest, FailureLeavesTheCopyAsItWas) {
  TempDir dir;
  const auto copy = dir / "UserData.xml.bak";
  ASSERT_TRUE(AtomicWriteFile(copy, "older"));
  std::string error;
  // With no source there is nothing to link, so the call must fail before it touches the older
  // copy.
  EXPECT_FALSE(AtomicLinkFile(dir / "none.xml", copy, &error));
  EXPECT_NE(error.find("none.xml"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(copy), "older");

  // The copy's name is a non-empty folder: the link is made, the rename over it fails.
  dir.Write("data.xml", "bytes");
  std::filesystem::create_directories(dir / "taken" / "child");
  error.clear();
  EXPECT_FALSE(AtomicLinkFile(dir / "data.xml", dir / "taken", &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "child"));
  EXPECT_TRUE(EntriesStartingWith(dir.Path(), "taken.tmp").empty());
  EXPECT_FALSE(AtomicLinkFile(dir / "none.xml", copy)) << "the error text is optional";
}

// A file stays the same file until it is replaced or written; a missing one has no identity.
TEST(FileIdentityTest, ChangesWithEveryWrite) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  EXPECT_FALSE(IdentityOf(file));
  ASSERT_TRUE(AtomicWriteFile(file, "{}"));
  const auto first = IdentityOf(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(IdentityOf(file), first);
  // Equal bytes must still count as a change, so the identity cannot rest on the content alone.
  ASSERT_TRUE(AtomicWriteFile(file, "{}"));
  EXPECT_NE(IdentityOf(file), first) << "the same bytes saved again are a new file";
  const auto second = IdentityOf(file);
  // A write in place keeps the inode, so the identity must also hold something that the write
  // changes; here the length goes from 2 to 8 bytes.
  dir.Write("prefs.json", "{\"a\": 1}");
  EXPECT_NE(IdentityOf(file), second) << "written in place";
}

}  // namespace
