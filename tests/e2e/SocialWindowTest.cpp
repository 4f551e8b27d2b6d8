#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <thread>

#include "server/ServerSettings.h"
#include "server/TellimoorServer.h"
#include "server/storage/GameStore.h"
#include "social/QrCode.h"
#include "tests/e2e/GameSession.h"
#include "tests/engine/platform/LoopbackHttpServer.h"
#include "tests/server/LoopbackSettings.h"

// The social screens in the real window, with several players on the real server: the rankings,
// the friends screen with a recommendation and a request, the profile card whose code is read back
// from the screen, and the scanner adding a friend from a picture the player picks.
namespace {

std::string Letters(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

// Reads `r` until it holds `expected` (letters and digits only), a few tries.
::testing::AssertionResult Shows(e2e::GameSession& game, const e2e::UiRect& r, const std::string& expected) {
  std::string read;
  for (int attempt = 0; attempt < 8; ++attempt) {
    read = Letters(game.Read(r));
    if (read.find(Letters(expected)) != std::string::npos) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return ::testing::AssertionFailure() << "read \"" << read << "\", wanted \"" << expected << "\"";
}

// The popups' opening and the first drawing of their pictures (one new picture a frame at least).
void Settle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
}

bool Friends(server::GameStore& store, std::int64_t a, std::int64_t b) {
  for (const auto& f : store.Friends(a))
    if (f.player.indexId == b) return true;
  return false;
}

}  // namespace

TEST(SocialWindow, RankingsFriendsProfileCardAndScannerWithPlayersOnTheServer) {
  e2e::GameSession game;
  if (auto why = game.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  testsupport::TempDir dir;
  const server::ServerSettings settings =
      testsupport::LoopbackServerSettings(dir / "server", testsupport::UnusedPort());
  server::TellimoorServer app(settings);
  app.Start();
  server::GameStore& store = app.game();

  // The player of this device is known to the server already (the device's id file is there), with
  // a friend, a request waiting, and a dozen others better than the player.
  const std::string deviceId = "5ca1ab1e0ddba115eed5ca1ab1e0ddba";
  std::filesystem::create_directories(game.DataDir());
  std::ofstream(game.DataDir() / "device-id") << deviceId;
  auto seed = [&](const std::string& imei, const std::string& name, int level, int star, int coin) {
    server::Player p;
    p.imei = imei;
    p.name = name;
    p.level = level;
    p.star = star;
    p.coin = coin;
    p.indexIcon = level % 20;
    return store.CreateOrFind(p, {}, true).player.indexId;
  };
  const char* names[12] = {"Ann", "Bea", "Cid", "Dot", "Eli", "Fay",
                           "Gus", "Hal", "Ivy", "Jon", "Kay", "Lou"};
  std::vector<std::int64_t> others;
  for (int k = 0; k < 12; ++k)
    others.push_back(seed(std::string("seed-") + names[k], names[k], 40 + 9 * k, 90 + 20 * k, 300 + 75 * k));
  const auto me = seed(deviceId, "Kit", 3, 6, 150);
  const auto bob = seed("seed-bob", "Bob", 12, 30, 900);
  ASSERT_EQ(store.AddFriendNow(others[0], me, nullptr), server::FriendOutcome::Ok);
  ASSERT_EQ(store.RequestFriend(others[5], me, nullptr), server::FriendOutcome::Ok);

  const auto pictures = dir / "pictures";
  std::filesystem::create_directories(pictures);
  std::string error;
  ASSERT_TRUE(engine::WriteGreyPng(pictures / "bob_code.png",
                                   qr::ToPicture(*qr::Encode(std::to_string(bob)), 6), error));
  game.offline = false;
  game.extraEnv = {"TELLIMOOR_PICTURES=" + pictures.string(), "TELLIMOOR_OFFLINE=0"};
  ASSERT_TRUE(game.Start({"--server", settings.publicUrl + "/"}));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"1.HomeScene"\})", 60)) << game.Log();
  auto start = game.Ui("HomeCanvas/StartButton");
  ASSERT_TRUE(start);
  ASSERT_TRUE(game.Tap(*start));
  ASSERT_TRUE(game.WaitLine(R"(event scene \{"name":"2.MapScene_World1"\})", 40)) << game.Log();

  // Rankings: the level tab, and the player's own row with rank 14 (thirteen players above).
  auto button = game.Ui("MapScene/HUD/BtnRankings");
  ASSERT_TRUE(button) << game.Log();
  ASSERT_TRUE(game.Tap(*button));
  ASSERT_TRUE(game.Ui("CanvasUIPopup/RankList(Clone)/MeLevel/Rank")) << game.Log();
  Settle();
  e2e::Keep(game.Screenshot("rankings.png"), "rankings.png");
  EXPECT_TRUE(Shows(game, *game.Ui("CanvasUIPopup/RankList(Clone)/MeLevel/Rank"), "14"));
  // The highest level first.
  EXPECT_TRUE(Shows(game, *game.Ui("CanvasUIPopup/RankList(Clone)/ScrollView/Level/Row1/Name"), "Lou"));
  auto coins = game.Ui("CanvasUIPopup/RankList(Clone)/TabFrame/Tab2");
  ASSERT_TRUE(coins);
  ASSERT_TRUE(game.Tap(*coins));
  Settle();
  e2e::Keep(game.Screenshot("rankings_coins.png"), "rankings_coins.png");
  ASSERT_TRUE(game.Tap(*game.Ui("CanvasUIPopup/RankList(Clone)/Close")));
  ASSERT_TRUE(game.WaitLine(R"(ui gone CanvasUIPopup/RankList\(Clone\)/Close)", 10)) << game.Log();

  // Friends: one friend, so the recommendations show; one is chosen and sent; the waiting request
  // is accepted.
  ASSERT_TRUE(game.Tap(*game.Ui("MapScene/HUD/BtnFriends")));
  auto add = game.Ui("CanvasUIPopup/FriendsList(Clone)/ScrollView/Recommend/Row1/Add");
  ASSERT_TRUE(add) << game.Log();
  Settle();
  e2e::Keep(game.Screenshot("friends.png"), "friends.png");
  const auto recommendLabel = game.Ui("CanvasUIPopup/FriendsList(Clone)/TabFrame/Tab1/Label");
  ASSERT_TRUE(recommendLabel);
  ASSERT_TRUE(game.Tap(*game.Ui("CanvasUIPopup/FriendsList(Clone)/ScrollView/Recommend/Row1/Add")));
  EXPECT_TRUE(Shows(game, *recommendLabel, "Recommend (9)"));
  ASSERT_TRUE(game.Tap(*game.Ui("CanvasUIPopup/FriendsList(Clone)/Send")));
  ASSERT_TRUE(game.Tap(*game.Ui("CanvasUIPopup/FriendsList(Clone)/TabFrame/Tab2")));
  const std::string ok = "CanvasUIPopup/FriendsList(Clone)/ScrollView/Request/Row1/Ok";
  ASSERT_TRUE(game.Ui(ok)) << game.Log();
  Settle();
  e2e::Keep(game.Screenshot("friends_requests.png"), "friends_requests.png");
  ASSERT_TRUE(game.Tap(*game.Ui(ok)));
  EXPECT_TRUE(Shows(game, *game.Ui("CanvasUIPopup/FriendsList(Clone)/TabFrame/Tab0/Label"), "Friends (2)"));
  EXPECT_TRUE(Friends(store, me, others[5]));
  std::size_t sent = 0;
  for (auto o : others) sent += store.Waiting(o).size();
  sent += store.Waiting(bob).size();
  EXPECT_EQ(sent, 1u);  // the one chosen recommendation
  ASSERT_TRUE(game.Tap(*game.Ui("CanvasUIPopup/FriendsList(Clone)/Close")));
  ASSERT_TRUE(game.WaitLine(R"(ui gone CanvasUIPopup/FriendsList\(Clone\)/Close)", 10)) << game.Log();

  // The profile card: the id line, and the code on screen reads as the player's id.
  ASSERT_TRUE(game.Tap(*game.Ui("MapScene/HUD/BtnProfile")));
  ASSERT_TRUE(game.Ui("CanvasUIPopup/MyInfor(Clone)/Id")) << game.Log();
  Settle();
  const auto card = game.Screenshot("profile.png");
  e2e::Keep(card, "profile.png");
  EXPECT_TRUE(Shows(game, *game.Ui("CanvasUIPopup/MyInfor(Clone)/Id"), "ID " + std::to_string(me)));
  // The code is a picture, not a button or a text: its place follows from the id line's, 185 canvas
  // units below its centre and 70 left (tools/make_social_screens.py), 256 units a side.
  const auto id = game.Ui("CanvasUIPopup/MyInfor(Clone)/Id");
  ASSERT_TRUE(id);
  const double k = id->w / 380.0;
  const int side = static_cast<int>(276 * k);
  const int cx = id->CentreX() - static_cast<int>(70 * k), cy = id->CentreY() + static_cast<int>(185 * k);
  const auto crop = game.Scratch() / "code.png";
  ASSERT_EQ(e2e::Run({"convert", card.string(), "-crop",
                      std::to_string(side) + "x" + std::to_string(side) + "+" +
                          std::to_string(cx - side / 2) + "+" + std::to_string(cy - side / 2),
                      "-colorspace", "Gray", crop.string()},
                     game.Env(), game.Scratch())
                .first,
            0);
  const auto picture = engine::ReadGreyPicture(crop, error);
  ASSERT_TRUE(picture) << error;
  const qr::Read read = qr::Decode(*picture);
  ASSERT_EQ(read.texts.size(), 1u) << read.error;
  EXPECT_EQ(read.texts[0], std::to_string(me));

  // The scanner: Bob's code picked from the player's pictures makes Bob a friend at once.
  ASSERT_TRUE(game.Tap(*game.Ui("CanvasUIPopup/MyInfor(Clone)/Scan")));
  ASSERT_TRUE(game.Ui("CanvasUIPopup/QRScanner(Clone)/Pictures/Content/Picture bob_code.png")) << game.Log();
  Settle();
  auto row = game.Ui("CanvasUIPopup/QRScanner(Clone)/Pictures/Content/Picture bob_code.png");
  e2e::Keep(game.Screenshot("qr.png"), "qr.png");
  ASSERT_TRUE(game.Tap(*row));
  EXPECT_TRUE(Shows(game, *game.Ui("CanvasUIPopup/QRScanner(Clone)/Result"), "System"));
  // The line wraps in two, which the recogniser reads poorly: the friend's name on it will do.
  EXPECT_TRUE(Shows(game, *game.Ui("CanvasUIPopup/QRScanner(Clone)/Result"), "Bob"));
  e2e::Keep(game.Screenshot("qr_added.png"), "qr_added.png");
  EXPECT_TRUE(Friends(store, me, bob));
  if (::testing::Test::HasFailure()) {
    std::istringstream lines(game.Log());
    for (std::string line; std::getline(lines, line);)
      if (line.find("arn") != std::string::npos || line.find("rror") != std::string::npos)
        std::cerr << line << "\n";
  }
  app.Stop();
  app.Wait();
}
