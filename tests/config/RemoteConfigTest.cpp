/*
 * Tests how texts from a remote configuration service become typed settings. OnRemoteFetchFinished
 * logs the outcome and status of a fetch and, when both report success, its values are applied;
 * ApplyRemoteValues reads each text as a bool or an int and writes it to the game configuration or
 * the ad frequencies. A key missing from the fetch takes the table's default, while a text that
 * cannot be read keeps the old value and logs one line.
 */
#include <gtest/gtest.h>

#include "config/ConfigGameManager.h"
#include "config/RemoteConfig.h"
#include "engine/core/Log.h"

namespace {

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::Clear(); }

  ConfigGameManager config;
  RemoteAdFrequencies ads;
};

TEST_F(RemoteConfigTest, DefaultTableMatchesWhatTheServiceIsGiven) {
  ASSERT_EQ(kRemoteConfigDefaults.size(), 8u);
  RemoteValues asMap;
  // emplace adds nothing for a key already present, so a repeated key would leave the map smaller
  // than the table.
  for (const auto& d : kRemoteConfigDefaults) asMap.emplace(d.key, d.value);
  EXPECT_EQ(asMap.size(), 8u);  // no key twice
  EXPECT_EQ(asMap.at("mapscene_show_menurate"), "true");
  EXPECT_EQ(asMap.at("mapscene_show_model"), "0");
  EXPECT_EQ(asMap.at("mapscene_showrate_timenumber"), "8");
  EXPECT_EQ(asMap.at("min_level_show_rate"), "10");
  for (const char* key : {"MaxCountMenuHome", "MaxCountMenuWin", "MaxCountMenuLose", "MaxCountPause"})
    EXPECT_EQ(asMap.at(key), "1") << key;
}

// The blanks around " 4 " are dropped, and 0 and -1 are taken as they stand, so the counts have no
// lower limit at 1.
TEST_F(RemoteConfigTest, FetchedValuesReachTheirTargets) {
  ApplyRemoteValues({{"mapscene_show_menurate", "false"},
                     {"mapscene_show_model", "2"},
                     {"mapscene_showrate_timenumber", "5"},
                     {"min_level_show_rate", "15"},
                     {"MaxCountMenuHome", "0"},
                     {"MaxCountMenuWin", "3"},
                     {"MaxCountMenuLose", " 4 "},
                     {"MaxCountPause", "-1"}},
                    config, ads);
  EXPECT_FALSE(config.bMapScene_Show_MenuRate);
  EXPECT_EQ(config.iMapScene_Show_Model, 2);
  EXPECT_EQ(config.iMapScene_ShowRate_TimeNumber, 5);
  EXPECT_EQ(config.iMinLevel_ShowRate, 15);
  EXPECT_EQ(ads.m_nMaxCountMenuHome, 0);
  EXPECT_EQ(ads.m_nMaxCountMenuWin, 3);
  EXPECT_EQ(ads.m_nMaxCountMenuLose, 4);
  EXPECT_EQ(ads.m_nMaxCountPause, -1);
  EXPECT_FALSE(engine::Log::Contains("warning:"));
}

// The service's defaults take over only after a fetch: a key the fetch leaves out gets the table's
// value, which for the prompt mode differs from the construction default.
TEST_F(RemoteConfigTest, KeysMissingFromAFetchTakeTheServiceDefaults) {
  // The test needs the two defaults to differ, 1 from construction and 0 from the table. The next
  // three fields are moved off their table values for the same reason.
  ASSERT_EQ(config.iMapScene_Show_Model, 1);
  config.bMapScene_Show_MenuRate = false;
  config.iMinLevel_ShowRate = 40;
  ads.m_nMaxCountMenuWin = 6;
  ApplyRemoteValues({{"MaxCountPause", "2"}}, config, ads);
  EXPECT_EQ(config.iMapScene_Show_Model, 0);
  EXPECT_TRUE(config.bMapScene_Show_MenuRate);
  EXPECT_EQ(config.iMapScene_ShowRate_TimeNumber, 8);
  EXPECT_EQ(config.iMinLevel_ShowRate, 10);
  EXPECT_EQ(ads.m_nMaxCountMenuWin, 1);
  EXPECT_EQ(ads.m_nMaxCountPause, 2);
}

TEST_F(RemoteConfigTest, TextsThatDoNotReadAsTheirTypeKeepTheOldValue) {
  // The whole text has to be a decimal int: "3.5" and "3x" are not cut to 3, and 4294967297, which
  // is 2^32 + 1, does not wrap to 1.
  const std::pair<const char*, const char*> bad[] = {
      {"MaxCountMenuWin", "often"},
      {"MaxCountMenuWin", ""},
      {"MaxCountMenuWin", "3.5"},
      {"MaxCountMenuWin", "3x"},
      {"MaxCountMenuWin", "0x10"},
      {"MaxCountMenuWin", "4294967297"},
      {"MaxCountMenuWin", "99999999999999999999999"},
      {"MaxCountMenuWin", "- 3"},
      {"mapscene_show_menurate", "maybe"},
      {"mapscene_show_menurate", "2"},
      {"mapscene_show_menurate", ""},
      {"min_level_show_rate", "ten"},
  };
  for (const auto& [key, text] : bad) {
    SCOPED_TRACE(std::string(key) + " = \"" + text + "\"");
    ConfigGameManager c;
    RemoteAdFrequencies a;
    // These old values differ from the table's true, 10 and 1, so a kept value cannot be mistaken
    // for a fallback to the defaults.
    c.bMapScene_Show_MenuRate = false;
    c.iMinLevel_ShowRate = 33;
    a.m_nMaxCountMenuWin = 7;
    engine::Log::Clear();
    // The two keys not under test carry the texts of the values already set; left out, they would
    // be reset to the table's defaults and fail the checks.
    RemoteValues values = {
        {"mapscene_show_menurate", "false"}, {"min_level_show_rate", "33"}, {"MaxCountMenuWin", "7"}};
    values[key] = text;
    ApplyRemoteValues(values, c, a);
    EXPECT_FALSE(c.bMapScene_Show_MenuRate);
    EXPECT_EQ(c.iMinLevel_ShowRate, 33);
    EXPECT_EQ(a.m_nMaxCountMenuWin, 7);
    EXPECT_EQ(engine::Log::Count(std::string("'") + key + "'"), 1u);
  }
}

TEST_F(RemoteConfigTest, BooleanAndIntegerSpellings) {
  const std::pair<const char*, bool> bools[] = {
      {"true", true},   {"TRUE", true}, {"1", true},   {"yes", true},  {"on", true},
      {"false", false}, {"0", false},   {"No", false}, {"off", false}, {" false\n", false}};
  for (const auto& [text, expected] : bools) {
    // Starting from the opposite value makes sure the result comes from the text.
    config.bMapScene_Show_MenuRate = !expected;
    ApplyRemoteValues({{"mapscene_show_menurate", text}}, config, ads);
    EXPECT_EQ(config.bMapScene_Show_MenuRate, expected) << '"' << text << '"';
  }
  // Both ends of the int range are accepted. The lowest is written as a subtraction because
  // 2147483648 by itself does not fit an int.
  const std::pair<const char*, int> ints[] = {
      {"+12", 12}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"007", 7}};
  for (const auto& [text, expected] : ints) {
    ApplyRemoteValues({{"MaxCountMenuLose", text}}, config, ads);
    EXPECT_EQ(ads.m_nMaxCountMenuLose, expected) << '"' << text << '"';
  }
  EXPECT_FALSE(engine::Log::Contains("warning:"));
}

// Fills in values whatever the outcome, so a failed fetch that applied them would show. The
// throttle ends one hour after the fetch, hence 10:30 in the expected log line.
RemoteFetchResult Fetch(RemoteFetchResult::Outcome outcome, RemoteFetchResult::Status status) {
  RemoteFetchResult r;
  r.outcome = outcome;
  r.lastFetchStatus = status;
  r.fetchTime = std::chrono::system_clock::time_point(std::chrono::seconds(1714555800));  // 2024-05-01 09:30
  r.throttledEndTime = r.fetchTime + std::chrono::hours(1);
  r.values = {{"mapscene_showrate_timenumber", "3"}, {"MaxCountMenuHome", "5"}};
  return r;
}

TEST_F(RemoteConfigTest, SuccessfulFetchLogsAndApplies) {
  EXPECT_TRUE(OnRemoteFetchFinished(
      Fetch(RemoteFetchResult::Outcome::Completed, RemoteFetchResult::Status::Success), config, ads));
  EXPECT_TRUE(engine::Log::Contains("Fetch completed successfully!"));
  EXPECT_TRUE(
      engine::Log::Contains("Remote data loaded and ready (last fetch time 2024-05-01 09:30:00 UTC)."));
  EXPECT_EQ(config.iMapScene_ShowRate_TimeNumber, 3);
  // The fetch does not carry this key, so the 0 comes from the table; construction gave 1.
  EXPECT_EQ(config.iMapScene_Show_Model, 0);
  EXPECT_EQ(ads.m_nMaxCountMenuHome, 5);
}

// Every failed path is only logged: the construction defaults stay for the whole run.
TEST_F(RemoteConfigTest, UnsuccessfulFetchesChangeNothing) {
  using O = RemoteFetchResult::Outcome;
  using S = RemoteFetchResult::Status;
  struct Case {
    O outcome;
    S status;
    const char* outcomeLine;
    const char* statusLine;
  };
  // The last case shows that a completed outcome is not enough: the status has to be Success too.
  const Case cases[] = {
      {O::Canceled, S::Pending, "Fetch canceled.", "Latest Fetch call still pending."},
      {O::Faulted, S::Throttled, "Fetch encountered an error.",
       "Fetch throttled until 2024-05-01 10:30:00 UTC"},
      {O::Faulted, S::Failure, "Fetch encountered an error.", "Fetch failed for unknown reason"},
      {O::Completed, S::Failure, "Fetch completed successfully!", "Fetch failed for unknown reason"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.statusLine);
    ConfigGameManager c;
    RemoteAdFrequencies a;
    engine::Log::Clear();
    EXPECT_FALSE(OnRemoteFetchFinished(Fetch(k.outcome, k.status), c, a));
    EXPECT_EQ(engine::Log::Count(k.outcomeLine), 1u);
    EXPECT_EQ(engine::Log::Count(k.statusLine), 1u);
    EXPECT_FALSE(engine::Log::Contains("Remote data loaded"));
    // Applying the fetch would turn this 1 into the table's 0, and the two values below into the 3
    // and 5 that Fetch supplies.
    EXPECT_EQ(c.iMapScene_Show_Model, 1);
    EXPECT_EQ(c.iMapScene_ShowRate_TimeNumber, 8);
    EXPECT_EQ(a.m_nMaxCountMenuHome, 1);
  }
}

}  // namespace
