/*
 * Checks the preference store against real files, from plain round trips to damaged files, failing
 * saves and a process killed while writing. The pattern is mostly the same: set values in one
 * store, save, then open a second store on the same folder and compare, since only the second one
 * proves what reached the disk. Setting changes memory and marks the store dirty; writing happens
 * on Save, at the end of a frame once a store is attached to a world, or when the game-wide store
 * leaves its folder. The log is cleared before each test because many checks count its lines.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using engine::Log;
using engine::Preferences;
using engine::PreferenceStore;
using testsupport::EntriesStartingWith;
using testsupport::ReadAll;
using testsupport::TempDir;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  // googletest builds a new fixture for each test, so no test sees another's files.
  TempDir dir;
  std::filesystem::path File() const { return dir / "prefs.json"; }
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
  {
    PreferenceStore prefs(dir.Path());
    prefs.SetInt("WIN_LEVEL_12", 3);
    // Both ends of the int range, where a detour through float would lose digits.
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetFloat("volume", 0.1f);
    // The smallest normal float in size, negative: rounding on the way through text would show
    // here.
    prefs.SetFloat("tiny", -1.17549435e-38f);
    prefs.SetString("FirstTimeOpenApp", "not_first_time");
    // Mixes a two-byte UTF-8 letter, quotes, a backslash and a newline, which need escaping or
    // careful copying in JSON.
    prefs.SetString("name", "J\xC3\xBCrgen \"the\" \\ baker\n");
    // An empty string is a stored value, not a missing key, so the later read must give "" and not
    // the default.
    prefs.SetString("blank", "");
    prefs.SetString("LAST-WORLD", "2.MapScene_World1");
    prefs.SetString("LAST-WORLD", "2.MapScene_World3");  // the last set wins
    EXPECT_FALSE(std::filesystem::exists(File())) << "sets only change memory";
    EXPECT_TRUE(prefs.IsDirty());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsDirty());
  }
  PreferenceStore again(dir.Path());
  EXPECT_EQ(again.GetInt("WIN_LEVEL_12"), 3);
  EXPECT_EQ(again.GetInt("min"), INT_MIN);
  EXPECT_EQ(again.GetInt("max"), INT_MAX);
  // Exact comparison is intended: the text in the file has to lead back to the very same float,
  // while still reading as plain 0.1.
  EXPECT_EQ(again.GetFloat("volume"), 0.1f);
  EXPECT_EQ(again.GetFloat("tiny"), -1.17549435e-38f);
  EXPECT_EQ(again.GetString("FirstTimeOpenApp"), "not_first_time");
  EXPECT_EQ(again.GetString("name"), "J\xC3\xBCrgen \"the\" \\ baker\n");
  EXPECT_TRUE(again.HasKey("blank"));
  EXPECT_EQ(again.GetString("blank", "default"), "");
  EXPECT_EQ(again.GetString("LAST-WORLD"), "2.MapScene_World3");
  EXPECT_FALSE(again.IsDirty());
  EXPECT_EQ(Log::Lines().size(), 0u);
  // A human can read the file.
  EXPECT_NE(ReadAll(File()).find("\"volume\": 0.1"), std::string::npos) << ReadAll(File());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesGiveTheDefault) {
  PreferenceStore prefs(dir.Path());
  prefs.SetInt("count", 7);
  prefs.SetString("text", "12");
  prefs.SetFloat("ratio", 2.5f);
  // One row per key, with the result expected from each of the three getters when the default is
  // passed along.
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults below: int -1, float -1.5, string "none".
  const Case cases[] = {
      {"missing", -1, -1.5f, "none"},
      {"count", 7, 7.0f, "none"},  // an int reads as a float
      {"text", -1, -1.5f, "12"},   // a numeric string is still a string
      {"ratio", -1, 2.5f, "none"},
  };
  // Conversion goes one way only: the int 7 reads as 7.0, but 2.5 does not read as an int and the
  // string "12" is never parsed as a number.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(prefs.GetFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(prefs.GetString(c.key, "none"), c.asString);
  }
  EXPECT_EQ(prefs.GetInt("missing"), 0);
  EXPECT_EQ(prefs.GetString("missing"), "");
}

TEST_F(PreferencesTest, HandEditedFileWithOtherValuesIsKeptAndReadCarefully) {
  // 99999999999 is above the int limit of 2147483647, so it has to give the default and not a
  // wrapped number. The JSON library parses 12 as unsigned and -5 as signed, so GetInt has to
  // accept both kinds.
  dir.Write("prefs.json", R"({"big": 99999999999, "neg": -5, "flag": true, "list": [1], "n": 4.0, "u": 12})");
  PreferenceStore prefs(dir.Path());
  EXPECT_EQ(prefs.GetInt("big", -1), -1) << "out of int range";
  EXPECT_EQ(prefs.GetInt("neg"), -5);
  EXPECT_EQ(prefs.GetInt("u"), 12);
  EXPECT_EQ(prefs.GetInt("flag", -1), -1);
  EXPECT_EQ(prefs.GetInt("n", -1), -1) << "4.0 is a float";
  // The key exists although no getter can return a list.
  EXPECT_TRUE(prefs.HasKey("list"));
  // Changes one key so that the save rewrites the file, which shows whether the untouched foreign
  // values survive.
  prefs.SetInt("neg", 1);
  ASSERT_TRUE(prefs.Save());
  const auto saved = nlohmann::json::parse(ReadAll(File()));
  EXPECT_EQ(saved["list"], nlohmann::json::array({1})) << "values of other types are not dropped";
  EXPECT_EQ(saved["flag"], true);
  EXPECT_EQ(saved["neg"], 1);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  PreferenceStore prefs(dir.Path());
  prefs.SetInt("a", 1);
  prefs.SetString("b", "x");
  prefs.SetFloat("c", 1.5f);
  // Saved first, so that the dirty flag is clear and the next check can tell whether a pointless
  // delete sets it.
  ASSERT_TRUE(prefs.Save());

  prefs.DeleteKey("not there");
  EXPECT_FALSE(prefs.IsDirty()) << "deleting nothing changes nothing";
  prefs.DeleteKey("a");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  ASSERT_TRUE(prefs.Save());
  {
    PreferenceStore reread(dir.Path());
    EXPECT_FALSE(reread.HasKey("a"));
    EXPECT_EQ(reread.GetString("b"), "x");
  }

  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_FALSE(prefs.HasKey("c"));
  ASSERT_TRUE(prefs.Save());
  PreferenceStore reread(dir.Path());
  EXPECT_FALSE(reread.HasKey("b"));
  EXPECT_FALSE(reread.HasKey("c"));
  // Deleting everything leaves a file with an empty object, not a missing file.
  EXPECT_EQ(nlohmann::json::parse(ReadAll(File())), nlohmann::json::object());
}

TEST_F(PreferencesTest, ValuesJsonCannotHoldAreRefused) {
  PreferenceStore prefs(dir.Path());
  prefs.SetFloat("speed", 2.0f);
  prefs.SetString("name", "Ann");
  ASSERT_TRUE(prefs.Save());
  // JSON has no notation for NaN or infinity, so storing them would make a file that cannot be
  // read back.
  prefs.SetFloat("speed", std::nanf(""));
  prefs.SetFloat("speed", INFINITY);
  // The byte C3 announces a two-byte letter, but 28 is not a valid second byte; FF in the key
  // below never occurs in UTF-8.
  prefs.SetString("name", "bad \xC3\x28 utf-8");
  prefs.SetInt("key \xFF", 1);
  // Two floats, one string and one key make four refusals. Each leaves the earlier value and the
  // clean state untouched.
  EXPECT_EQ(Log::Count("preferences: refused"), 4u);
  EXPECT_FALSE(prefs.IsDirty());
  EXPECT_EQ(prefs.GetFloat("speed"), 2.0f);
  EXPECT_EQ(prefs.GetString("name"), "Ann");
  EXPECT_FALSE(prefs.HasKey("key \xFF"));
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Two of these are valid JSON whose top level is not an object, so parsing alone is not enough
  // to accept a file. The last one begins with a zero byte and needs its length of 10 spelled out,
  // or the string would end up empty.
  const std::string damaged[] = {
      R"({"WIN_LEVEL_1": 3, "LAST-WORLD": "2.Map)",  // cut off mid-write by another program
      "",
      "[1, 2, 3]",
      "\"just text\"",
      std::string("\x00\x01\x02garbage", 10),
  };
  for (const auto& content : damaged) {
    SCOPED_TRACE(testing::PrintToString(content));
    TempDir folder;
    folder.Write("prefs.json", content);
    Log::Clear();
    PreferenceStore prefs(folder.Path());
    EXPECT_FALSE(prefs.HasKey("WIN_LEVEL_1"));
    // Asserted as exactly one line: the damage is reported once, not again for each lookup.
    ASSERT_EQ(Log::Count("preferences: "), 1u);
    EXPECT_TRUE(Log::Contains("is damaged"));

    const auto kept = EntriesStartingWith(folder.Path(), "prefs.json.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(Log::Contains(kept[0])) << "the log says where the old file went";
    EXPECT_EQ(ReadAll(folder / kept[0]), content);
    // The file was moved, not copied, so the next save starts without the damaged content in its
    // way.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));

    prefs.SetInt("WIN_LEVEL_1", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("WIN_LEVEL_1"), 1);
  }
}

TEST_F(PreferencesTest, DamagedTwiceKeepsBothFiles) {
  dir.Write("prefs.json", "{first");
  { PreferenceStore prefs(dir.Path()); }
  dir.Write("prefs.json", "{second");
  { PreferenceStore prefs(dir.Path()); }
  const auto kept = EntriesStartingWith(dir.Path(), "prefs.json.damaged-");
  ASSERT_EQ(kept.size(), 2u);
  // Sorted by content, because the order of the names need not match the order in which the files
  // were set aside.
  std::vector<std::string> contents = {ReadAll(dir / kept[0]), ReadAll(dir / kept[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"{first", "{second"}));
}

TEST_F(PreferencesTest, UnreadableFileIsNeverOverwritten) {
  // A folder in place of the file: it opens but cannot be read, much like a file without
  // permission (which the test cannot make when run as root).
  std::filesystem::create_directories(dir / "prefs.json" / "inside");
  PreferenceStore prefs(dir.Path());
  EXPECT_EQ(Log::Count("preferences: cannot read"), 1u);
  prefs.SetInt("a", 1);
  // Unlike a damaged file, one that cannot be read may hold good data, so the store refuses to
  // replace it for as long as it lives.
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(Log::Contains("not saving over"));
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json" / "inside"));
  EXPECT_EQ(prefs.GetInt("a"), 1) << "the game runs on with the value in memory";
}

TEST_F(PreferencesTest, AttachedStoreSavesAtTheEndOfAFrameThatChangedIt) {
  engine::World world;
  auto prefs = std::make_unique<PreferenceStore>(dir.Path());
  prefs->Attach(world);
  // Nothing has been set, so this frame must not create a file.
  world.Step(1.0f / 60);
  EXPECT_FALSE(std::filesystem::exists(File())) << "nothing changed, nothing written";

  prefs->SetInt("OPEN_GAME", 1);
  // Two changes in one frame; the save at its end must hold the second value.
  prefs->SetInt("OPEN_GAME", 2);
  world.Step(1.0f / 60);
  EXPECT_FALSE(prefs->IsDirty());
  EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("OPEN_GAME"), 2);

  // Destroys the store before the world it is attached to, the order that would leave a dangling
  // hook if the hook simply kept a pointer.
  prefs.reset();
  world.Step(1.0f / 60);  // the hook outlives the store harmlessly
}

TEST_F(PreferencesTest, FailedFrameSavesAreNotRetriedEveryFrame) {
  dir.Write("blocker", "a file where the folder should be");
  engine::World world;
  // The path runs through a regular file, so the folder cannot be created. This fails for root
  // too, unlike a test built on permissions.
  PreferenceStore prefs(dir / "blocker" / "data");
  prefs.Attach(world);
  prefs.SetInt("a", 1);
  // The store stays dirty throughout these five frames, yet only the first may try, or a full disk
  // would flood the log and slow each frame.
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(Log::Count("preferences: save failed"), 1u);
  EXPECT_TRUE(Log::Contains("blocker")) << "the line says where";
  prefs.SetInt("a", 2);
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(Log::Count("preferences: save failed"), 2u) << "a new change tries again, once";
  EXPECT_TRUE(prefs.IsDirty());
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(Log::Count("preferences: save failed"), 3u) << "an explicit save always tries";
}

TEST_F(PreferencesTest, GameWideStoreFollowsTheDataDirectory) {
  testsupport::ScopedDataDirectory first;
  engine::World world;
  Preferences::Attach(world);
  Preferences::SetString("LAST-CLICK-LEVEL", "12");
  world.Step(1.0f / 60);
  EXPECT_EQ(PreferenceStore(first.Path()).GetString("LAST-CLICK-LEVEL"), "12");

  Preferences::SetInt("pending", 5);  // not saved by a frame yet
  {
    // Switches the data directory while the game-wide store still holds an unsaved value.
    testsupport::ScopedDataDirectory second;
    EXPECT_FALSE(Preferences::HasKey("LAST-CLICK-LEVEL")) << "a new folder starts empty";
    EXPECT_EQ(PreferenceStore(first.Path()).GetInt("pending"), 5) << "leaving a folder saves it";
    Preferences::SetInt("other", 1);
    world.Step(1.0f / 60);
    EXPECT_TRUE(std::filesystem::exists(second / "prefs.json"));
    // Goes back to the first folder while the second still exists, to show that each folder keeps
    // its own values.
    engine::DataDirectory::SetOverride(first.Path());
    EXPECT_EQ(Preferences::GetString("LAST-CLICK-LEVEL"), "12");
    EXPECT_EQ(Preferences::GetInt("pending"), 5);
    EXPECT_FALSE(Preferences::HasKey("other"));
  }
}

// A child process saves in a tight loop, with content that changes size on every save; it is
// killed at random moments. Whatever the moment, the file on disk must be one complete save.
std::string Payload(int n) {
  // Length and letter both follow from the number: 62 gives 331 times "k", and 61 gives an empty
  // string. Neighbouring saves always differ in length, so a mixture of two saves cannot pass as
  // one.
  return std::string(static_cast<std::size_t>(n % 61) * 331, static_cast<char>('a' + n % 26));
}

// Runs in the forked child only and never returns to the test code there.
[[noreturn]] void SaveForever(const std::filesystem::path& folder) {
  PreferenceStore prefs(folder);
  // Continues from the count on disk, so the number keeps growing from round to round and an older
  // file coming back can be noticed.
  int n = prefs.GetInt("n", 0);
  for (;;) {
    ++n;
    prefs.SetInt("n", n);
    prefs.SetString("payload", Payload(n));
    prefs.SetString("check", std::to_string(n));
    // _exit skips the exit handlers inherited from the test process. The parent then sees a normal
    // exit where it expects a signal and fails the round.
    if (!prefs.Save()) _exit(3);
  }
}

TEST_F(PreferencesTest, KillDuringSaveLeavesTheOldOrTheNewFile) {
  // The save count on disk, or 0 while there is no complete file to read.
  auto SavedCount = [&] {
    // A missing file and an unparsable one both count as 0, so the waiting loop below keeps
    // waiting.
    try {
      return nlohmann::json::parse(ReadAll(File())).at("n").get<int>();
    } catch (const std::exception&) {
      return 0;
    }
  };
  // The fixed seed repeats the same delays, though where a kill lands still depends on scheduling.
  std::mt19937 random(20240611);
  // Up to 30 milliseconds.
  std::uniform_int_distribution<int> delayUs(0, 30000);
  int last = 0;
  constexpr int kRounds = 60;
  int kills = 0;
  int midSave = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir.Path());
    // Let the child save at least once (so every round moves on), then kill it at a random moment.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SavedCount() <= last && std::chrono::steady_clock::now() < deadline) usleep(2000);
    usleep(static_cast<useconds_t>(delayUs(random)));
    // SIGKILL cannot be caught, so the child gets no chance to finish its write or tidy up.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure the child is gone, so the file can no longer change while it is checked
    // below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    ++kills;
    // A temporary file of this child means the kill came between its creation and the rename.
    if (!EntriesStartingWith(dir.Path(), "prefs.json.tmp-" + std::to_string(child) + "-").empty()) ++midSave;

    ASSERT_TRUE(std::filesystem::exists(File()));
    nlohmann::json saved;
    ASSERT_NO_THROW(saved = nlohmann::json::parse(ReadAll(File()))) << "round " << round;
    const int n = saved.at("n").get<int>();
    // Payload and check are computed again from n; all three agree only if they come from the same
    // save.
    EXPECT_EQ(saved.at("payload").get<std::string>(), Payload(n)) << "round " << round;
    EXPECT_EQ(saved.at("check").get<std::string>(), std::to_string(n));
    EXPECT_GE(n, last) << "an older version came back";
    last = n;
  }
  EXPECT_EQ(kills, kRounds);
  RecordProperty("saves", last);
  RecordProperty("killedMidSave", midSave);
  // Each round waits for a count above the last one, so 60 rounds mean at least 60 saves.
  EXPECT_GE(last, kRounds);
  // Guards the test itself: if all kills fell between saves, the checks above would pass without
  // having tested an interrupted one.
  EXPECT_GT(midSave, 0) << "no kill hit a save under way; the test proved nothing";
  EXPECT_TRUE(EntriesStartingWith(dir.Path(), "prefs.json.damaged").empty());
  EXPECT_LE(EntriesStartingWith(dir.Path(), "prefs.json.tmp-").size(), 1u)
      << "leftovers of earlier kills are cleaned up by the next save";

  PreferenceStore prefs(dir.Path());
  EXPECT_EQ(prefs.GetInt("n"), last);
  prefs.SetInt("n", last + 1);
  ASSERT_TRUE(prefs.Save());
  // The killed child's temporary file carries another process id, so this save has to clear
  // leftovers that are not its own.
  EXPECT_TRUE(EntriesStartingWith(dir.Path(), "prefs.json.tmp-").empty());
}

}  // namespace
