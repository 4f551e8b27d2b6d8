/*
 * Drives the app list from server to screen: a JSON list is written to disk, a server publishes it
 * under a chosen version, and a device starts against that server. Each test follows the same
 * order: StartServer for an address, WriteApps to build the rows from it, Restart to announce the
 * version, then StartDevice and Settle before checking anything. The checks look at request
 * counts, the three asset stores, saved preferences and the text found on the home scene.
 * Preferences outlive a StartDevice, which is how a second start can be shown to skip a download
 * or a prompt.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "online/AGAssetsStorage.h"
#include "online/ControllerServer.h"
#include "online/MGAssetsStorage.h"
#include "online/MoreGameController.h"
#include "online/NAVAssetsStorage.h"
#include "tests/online/OnlineTestSupport.h"
#include "ui/AnimatedButton.h"

using nlohmann::json;

// The version document, the app list and what they drive: the more-games panel, the promotions and
// the update button with its prompt.
class AppListTest : public OnlineTest {
 protected:
  // The studio's list as the server publishes it: this game's own row with its newest version,
  // and three others.
  void WriteApps(const std::string& ownVersion, int ownCode) {
    // Numbers go out as JSON strings, so power 1 becomes "1". The picture addresses are built from
    // settings.publicUrl, so a server must have been started before this runs.
    auto row = [&](int i, const std::string& name, const std::string& package, int power, int native) {
      const std::string base = settings.publicUrl + "/apps/" + std::to_string(i);
      return json{{"index", std::to_string(i)},
                  {"icon_url", base + "/icon.png"},
                  {"name", name},
                  {"description", name + " is fun"},
                  {"package", package},
                  {"ss_url", base + "/screenshot.png"},
                  {"ads_power", std::to_string(power)},
                  {"ads_native", std::to_string(native)}};
    };
    json own = row(0, "Tellimoor", "com.tellimoor.game", 1, 1);
    own["version"] = ownVersion;
    own["version_code"] = std::to_string(ownCode);
    // The rows differ on purpose: Lantern Drift has both ad flags, Pebble Parade only ads_power,
    // and the last row has neither flag and an empty name.
    const json list = {{"data",
                        {own, row(1, "Lantern Drift", "com.tellimoor.lanterndrift", 1, 1),
                         row(2, "Pebble Parade", "com.tellimoor.pebbleparade", 1, 0),
                         row(3, "", "com.tellimoor.noname", 0, 0)}}};
    // The temporary stream closes at the end of this statement, so the whole list is on disk
    // before a following Restart names the file.
    std::ofstream(dir / "apps.json") << list.dump();
  }
  void Restart(double version) {
    StopServer();
    StartServer([&](server::ServerSettings& s) {
      s.appListVersion = version;
      s.appsFile = (dir / "apps.json").string();
    });
  }
  std::string TextOf(const std::string& path) {
    engine::GameObject* o = World().Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  bool Shown(const std::string& path) { return World().Find(path) != nullptr; }
  // The ASSERT leaves only this helper; the calling test carries on. The 0.2 seconds run
  // afterwards give the press time to take effect before the caller looks.
  void Press(const std::string& path) {
    engine::GameObject* o = World().Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<AnimatedButton>()->Press();
    device->RunFor(0.2);
  }
};

TEST_F(AppListTest, TheListIsDownloadedOnlyWhenTheServerAnnouncesANewerVersion) {
  StartServer();  // needs its address for the list's pictures
  WriteApps("1.1.01", 1);
  Restart(2.9);
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("/GetVersion.php"), 1u);
  EXPECT_EQ(CountRequests("/GetListApp.php"), 0u) << "2.9 is the shipped list's own";
  EXPECT_TRUE(engine::Log::Contains("--- Go here for previous version"));
  EXPECT_EQ(engine::Find<MGAssetsStorage>()->m_pStructItem.size(), 17u);

  Restart(3.0);
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("/GetListApp.php"), 1u);
  // The saved number is what the next start relies on: with 3.0 stored and 3.0 announced, the list
  // is not fetched again.
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("Version", 0), 3.0f);
  const auto& more = engine::Find<MGAssetsStorage>()->m_pStructItem;
  ASSERT_EQ(more.size(), 4u) << "every row, this game's own too";
  EXPECT_EQ(more[1].strName, "Lantern Drift");
  // rfind with position 0 is a prefix test: the icon must now be named by a path under Downloads/,
  // not by its server address.
  EXPECT_EQ(more[1].spriteIcon.rfind("Downloads/", 0), 0u) << more[1].spriteIcon;
  // This game never promotes itself.
  const auto& power = engine::Find<AGAssetsStorage>()->m_pStructItem;
  const auto& native = engine::Find<NAVAssetsStorage>()->m_pStructItem;
  // Four rows shrink to two: this game's own is dropped despite its ads_power of 1, and the
  // nameless one has 0. The native list also loses Pebble Parade, leaving one.
  ASSERT_EQ(power.size(), 2u);
  EXPECT_EQ(power[0].strPack, "com.tellimoor.lanterndrift");
  EXPECT_EQ(power[1].strPack, "com.tellimoor.pebbleparade");
  ASSERT_EQ(native.size(), 1u);
  EXPECT_EQ(native[0].strPack, "com.tellimoor.lanterndrift");

  // The cached 3.0 is the server's: the next start asks for the version only.
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  // The same count was 1 before this StartDevice, so it covers the latest start only.
  EXPECT_EQ(CountRequests("/GetListApp.php"), 0u);
  EXPECT_EQ(engine::Find<MGAssetsStorage>()->m_pStructItem.size(), 4u);
}

TEST_F(AppListTest, ANewerVersionCodeShowsTheUpdateButtonAndPromptsOncePerDevice) {
  StartServer();
  WriteApps("1.2.00", 14);
  Restart(3.0);
  // The first pass meets the prompt and dismisses it; the second starts the device again with the
  // preferences kept.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    StartDevice(ServerUrl(), "\"strAppVersion_AND\": \"1.1.09-12\"");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(World().Scenes().LoadNow("1.HomeScene"));
    device->RunFrames(2);
    ASSERT_TRUE(Shown("HomeCanvas/UpdateButton"));
    // The running code is 12 and the listed one 14, a gap of 2.
    EXPECT_EQ(TextOf("HomeCanvas/UpdateButton/Count"), "2");
    EXPECT_EQ(TextOf("HomeCanvas/UpdateButton/Current"), "1.1.09-12");
    EXPECT_EQ(TextOf("HomeCanvas/UpdateButton/Latest"), "1.2.00 - 14");
    EXPECT_EQ(Shown("HomeCanvas/UpdatePrompt"), start == 0) << "the prompt comes once for this version";
    if (start == 0) {
      Press("HomeCanvas/UpdatePrompt/Frame/NoThanks");
      EXPECT_FALSE(Shown("HomeCanvas/UpdatePrompt"));
    }
  }
  // The key joins the listed version and its code with an underscore, so a different version or
  // code has a key of its own.
  EXPECT_EQ(engine::Preferences::GetInt("1.2.00_14", 0), 1);

  // The running version is the newest: no button.
  StartDevice(ServerUrl(), "\"strAppVersion_AND\": \"1.2.00-14\"");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(World().Scenes().LoadNow("1.HomeScene"));
  device->RunFrames(2);
  EXPECT_FALSE(Shown("HomeCanvas/UpdateButton"));
}

TEST_F(AppListTest, TheMoreGamesPanelListsThePreparedAppsWithTheListsVersion) {
  StartServer();
  WriteApps("1.1.01", 1);
  Restart(3.0);
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(World().Scenes().LoadNow("1.HomeScene"));
  device->RunFrames(2);
  EXPECT_FALSE(Shown("HomeCanvas/MoreGamePanel"));
  Press("HomeCanvas/MoreGames");
  ASSERT_TRUE(Shown("HomeCanvas/MoreGamePanel"));
  // The announced 3.0 is shown without its decimals.
  EXPECT_EQ(TextOf("HomeCanvas/MoreGamePanel/Frame/Version"), "Version 3");
  // Looked up once and used again after the panel is closed and reopened, so the controller has to
  // survive the closing.
  MoreGameController* panel = World().FindComponent<MoreGameController>();
  // The rows lie inside the panel's scroll view, below its title and version line.
  device->RunFrames(3);
  const float below = World().Find("HomeCanvas/MoreGamePanel/Frame/Version")->Position().y;
  // World y grows upwards: Row0's position plus a 0.8 margin must still be under the version line.
  EXPECT_LT(World().Find("HomeCanvas/MoreGamePanel/Frame/ScrollView/Content/Row0")->Position().y + 0.8f,
            below);
  ASSERT_EQ(panel->RowCount(), 4);
  const std::string rows = "HomeCanvas/MoreGamePanel/Frame/ScrollView/Content/";
  EXPECT_EQ(TextOf(rows + "Row1/Name"), "Lantern Drift");
  EXPECT_EQ(TextOf(rows + "Row1/Description"), "Lantern Drift is fun");
  // The fourth row was published with an empty name, and the panel puts this placeholder in its
  // place.
  EXPECT_EQ(TextOf(rows + "Row3/Name"), "App Name Loading...");
  // Opening it again rebuilds the rows rather than adding to them.
  Press("HomeCanvas/MoreGamePanel/Frame/CloseButton");
  Press("HomeCanvas/MoreGames");
  device->RunFrames(1);
  // Rows added on top of the old ones would make 8 here.
  EXPECT_EQ(panel->RowCount(), 4);
}
