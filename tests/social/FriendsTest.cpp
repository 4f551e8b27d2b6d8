/*
 * Works the friends screens by pressing their widgets against a running test server, and compares
 * what the screen shows, how many requests went out and what the server's store holds. Each test
 * starts the server first and then a player with StartAs; Seed supplies players who need no client
 * of their own. A press only sets a request going, so Settle has to run before a test reads the
 * reply or the store. Screens are opened anew after another StartAs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "data/ClientGameController.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/RectTransform.h"
#include "server/storage/GameStore.h"
#include "social/QrCode.h"
#include "tests/social/SocialTestSupport.h"

namespace {

// CountRequests is asked by these paths. A path that differs from the client's would make an
// expected count of 0 hold for the wrong reason.
const char* kSendList = "/Tellimoor2020/SendRequestFriendFromListIDAndReload.php";
const char* kAccept = "/Tellimoor2020/SendAcceptFriendFromID.php";
const char* kById = "/Tellimoor2020/SendRequestFriendByID.php";
const char* kByCode = "/Tellimoor2020/AddFriendNowByQRCode.php";

// Looks only in the list of the first player, so a friendship that should hold both ways needs two
// calls with the ids exchanged.
bool HasFriend(server::GameStore& store, std::int64_t who, std::int64_t other) {
  for (const auto& f : store.Friends(who))
    if (f.player.indexId == other) return true;
  return false;
}

// The map's friends button as the world scenes have it, badge and all.
nlohmann::json FriendsButton() {
  auto text = engine::Resources::LoadText("Scenes/2.MapScene_World1");
  if (!text) return {};
  const auto scene = nlohmann::json::parse(*text);
  // Searches depth first and gives the first object of that name with its whole subtree, or null
  // when there is none. It is a std::function because a lambda held in auto could not name itself
  // in its own body.
  std::function<nlohmann::json(const nlohmann::json&)> find = [&](const nlohmann::json& o) -> nlohmann::json {
    if (o.value("name", "") == "BtnFriends") return o;
    for (const auto& c : o.value("children", nlohmann::json::array()))
      if (auto f = find(c); !f.is_null()) return f;
    return nullptr;
  };
  for (const auto& o : scene["objects"])
    if (auto f = find(o); !f.is_null()) return f;
  // Empty braces make a null value, the same answer as for a scene that cannot be loaded, so
  // callers need only test is_null.
  return {};
}

}  // namespace

class FriendsTest : public SocialTest {
 protected:
  // Looks the controller up at each call, so no reference is held from one StartAs to the next.
  ClientGameController& Client() { return *engine::Find<ClientGameController>(); }
  // Types on the profile card's keyboard as the player taps it.
  void TypeOnCard(engine::GameObject* card, const std::string& field, const std::string& keys) {
    // Pressing the field opens the keyboard, and Ok below closes it and hands in the text; both
    // are checked, so a keyboard that failed to open is reported here.
    Press(card, field);
    EXPECT_TRUE(ActiveAt(card, "Keyboard"));
    // A space and '<' stand for the space and delete keys; other characters name their key
    // directly. "<k" presses KeyDel and then Keyk.
    for (char c : keys)
      Press(card, c == ' '   ? "Keyboard/KeySpace"
                  : c == '<' ? "Keyboard/KeyDel"
                             : std::string("Keyboard/Key") + c);
    Press(card, "Keyboard/KeyOk");
    EXPECT_FALSE(ActiveAt(card, "Keyboard"));
  }
};

TEST_F(FriendsTest, ChosenRecommendationsGoOutInOneRequestAndTheOtherPlayerAcceptsOne) {
  StartServer();
  StartAs("ann");
  // Me() follows the latest StartAs, so each id is taken before the next player starts. Ann and
  // Bob come first so that the server has two players to recommend to the third.
  const auto ann = Me().iIndex_Id;
  StartAs("bob");
  const auto bob = Me().iIndex_Id;
  StartAs("me");
  const auto me = Me().iIndex_Id;
  ASSERT_EQ(Client().pList_UserRecommend.size(), 2u);

  engine::GameObject* screen = Open("Prefabs/MapScene/Popups/FriendsList");
  ASSERT_NE(screen, nullptr);
  // Fewer than six friends: the screen opens on the recommended players.
  EXPECT_TRUE(ActiveAt(screen, "ScrollView/Recommend"));
  EXPECT_FALSE(ActiveAt(screen, "ScrollView/Friends"));
  EXPECT_EQ(TextOf(screen, "TabFrame/Tab1/Label"), "Recommend (2)");
  EXPECT_EQ(TextOf(screen, "TabFrame/Tab0/Label"), "Friends (0)");
  engine::GameObject* rows = screen->FindChild("ScrollView/Recommend");
  ASSERT_EQ(rows->Children().size(), 2u);
  // Nothing is sent while nobody is chosen.
  Press(screen, "Send");
  EXPECT_EQ(CountRequests(kSendList), 0u);

  // A chosen row is only hidden, not removed, so the second row is still child 1 after the first
  // press.
  Press(rows->Child(0), "Add");
  Press(rows->Child(1), "Add");
  EXPECT_FALSE(rows->Child(0)->ActiveSelf());
  EXPECT_FALSE(rows->Child(1)->ActiveSelf());
  EXPECT_EQ(TextOf(screen, "TabFrame/Tab1/Label"), "Recommend (0)");
  EXPECT_EQ(Client().pList_UserAddFriends.size(), 2u);
  EXPECT_EQ(CountRequests(kSendList), 0u);  // choosing sends nothing yet
  Press(screen, "Send");
  ASSERT_TRUE(Settle());
  // One request carries both chosen ids; a request for each row would give 2.
  EXPECT_EQ(CountRequests(kSendList), 1u);
  EXPECT_TRUE(Client().pList_UserAddFriends.empty());
  for (auto other : {ann, bob}) {
    // The store is read from the receiver's side: each of the two has one request waiting, and it
    // names the sender.
    const auto waiting = app->game().Waiting(other);
    ASSERT_EQ(waiting.size(), 1u) << other;
    EXPECT_EQ(waiting[0].indexId, me);
  }

  // Ann's next start: the request waits in her request tab, and the map's badge counts it.
  StartAs("ann");
  engine::GameObject* badge = nullptr;
  {
    const auto button = FriendsButton();
    ASSERT_FALSE(button.is_null());
    // Builds only the button from its part of the scene, so the badge can be tested without
    // loading the map.
    auto prefab = engine::Prefab::Parse(button.dump(), "BtnFriends");
    ASSERT_TRUE(prefab);
    badge = prefab->Instantiate(World());
    // Gives the new button some frames to bring its badge up to date before it is read.
    Frames();
  }
  EXPECT_TRUE(ActiveAt(badge, "Badge"));
  EXPECT_EQ(TextOf(badge, "Badge/Number"), "1");
  screen = Open("Prefabs/MapScene/Popups/FriendsList");
  Press(screen, "TabFrame/Tab2");
  EXPECT_EQ(TextOf(screen, "TabFrame/Tab2/Label"), "Request (1)");
  rows = screen->FindChild("ScrollView/Request");
  ASSERT_EQ(rows->Children().size(), 1u);
  EXPECT_EQ(TextOf(rows->Child(0), "Name"), app->game().Find(me)->name);
  Press(rows->Child(0), "Ok");
  // The request leaves the screen and the badge at once; the friend comes with the reply.
  EXPECT_EQ(TextOf(screen, "TabFrame/Tab2/Label"), "Request (0)");
  EXPECT_FALSE(ActiveAt(badge, "Badge"));
  // Up to here only the client has changed. The store and the friends tab are read once the reply
  // is in.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests(kAccept), 1u);
  EXPECT_TRUE(HasFriend(app->game(), ann, me));
  EXPECT_TRUE(HasFriend(app->game(), me, ann));
  // Bob had the same request but has not accepted it, so he must not have become a friend.
  EXPECT_FALSE(HasFriend(app->game(), bob, me));
  EXPECT_EQ(TextOf(screen, "TabFrame/Tab0/Label"), "Friends (1)");
  ASSERT_EQ(screen->FindChild("ScrollView/Friends")->Children().size(), 1u);
  EXPECT_EQ(TextOf(screen->FindChild("ScrollView/Friends")->Child(0), "Rank"), "1");
}

TEST_F(FriendsTest, SixFriendsOpenTheFriendsTab) {
  StartServer();
  StartAs("me");
  const auto me = Me().iIndex_Id;
  // Puts the six friendships straight into the store, without any request from a client.
  for (int k = 0; k < 6; ++k) app->game().AddFriendNow(Seed("F" + std::to_string(k), 3, 3, 3), me, nullptr);
  for (int friends : {5, 6}) {
    SCOPED_TRACE(friends);
    // Started again in each round to fetch all six friends, since the round before cut the list to
    // five.
    StartAs("me");
    // Five and six are the two sides of the limit. The list is cut before the screen opens,
    // because the screen picks its tab on opening.
    Client().pList_UserFriends.resize(static_cast<std::size_t>(friends));
    engine::GameObject* screen = Open("Prefabs/MapScene/Popups/FriendsList");
    EXPECT_EQ(ActiveAt(screen, "ScrollView/Friends"), friends == 6);
    EXPECT_EQ(ActiveAt(screen, "ScrollView/Recommend"), friends == 5);
  }
}

TEST_F(FriendsTest, ARequestByTypedIdShowsEachOfTheServersAnswers) {
  StartServer();
  const auto bob = Seed("Bob", 5, 5, 5);
  StartAs("me");
  engine::GameObject* card = Open("Prefabs/MapScene/Popups/MyInfor");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(TextOf(card, "Id"), "ID : " + std::to_string(Me().iIndex_Id));

  struct Case {
    std::string typed, line;
  };
  const std::string b = std::to_string(bob);
  // The order matters: the first case leaves a request waiting for Bob, the second meets that
  // request, and the third names an id no player has.
  for (const Case& k : {Case{b, "A request sent to Bob"}, Case{b, "The user was in list Request or Friend"},
                        Case{"99999", "The user not exit, Please check ID again!"}}) {
    SCOPED_TRACE(k.typed);
    // Twelve deletes clear what the round before left in the field; without them the new digits
    // would follow the old ones.
    TypeOnCard(card, "FriendIdField", std::string(12, '<') + k.typed);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TextOf(card, "Result"), k.line);
  }
  // The refusals come from the server, so all three attempts count as requests.
  EXPECT_EQ(CountRequests(kById), 3u);
  // The repeated request was refused and did not leave a second entry.
  EXPECT_EQ(app->game().Waiting(bob).size(), 1u);
  // Letters never reach the id field; an empty field sends nothing.
  TypeOnCard(card, "FriendIdField", std::string(12, '<') + "abc");
  EXPECT_EQ(CountRequests(kById), 3u);
  // A player the server does not know (its database was lost since) gets the error line.
  Me().iIndex_Id = 987654;
  // Bob's id is a good one; it is the sender, 987654, that the server cannot find, which is why
  // the line differs from the one for an unknown id.
  TypeOnCard(card, "FriendIdField", std::string(12, '<') + b);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TextOf(card, "Result"), "Have error when add, Please try again later");
}

TEST_F(FriendsTest, TheNameTypedOnTheCardIsTrimmedStoredAndSentAndAnEmptyOneChangesNothing) {
  StartServer();
  StartAs("me");
  const auto me = Me().iIndex_Id;
  const std::string before = Me().strName;
  engine::GameObject* card = Open("Prefabs/MapScene/Popups/MyInfor");
  // Twenty deletes empty the field, so Ok hands in an empty name.
  TypeOnCard(card, "NameField", std::string(20, '<'));
  EXPECT_EQ(Me().strName, before);
  // The outer spaces must go and the first letter must come out as a capital: "  kit " becomes
  // "Kit".
  TypeOnCard(card, "NameField", std::string(20, '<') + "  kit ");
  EXPECT_EQ(Me().strName, "Kit");
  EXPECT_EQ(TextOf(card, "Placeholder"), "Kit");
  // The client has the name at once, while the server's copy is right only after the request has
  // been answered.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(OnServer(me).name, "Kit");
  // The next start reads the name from the player's file.
  StartAs("me");
  EXPECT_EQ(Me().strName, "Kit");
}

TEST_F(FriendsTest, APictureOfAPlayersCodeAddsTheFriendAtOnceAndOtherPicturesSendNothing) {
  StartServer();
  const auto bob = Seed("Bob", 7, 9, 11, {{2, 5000}});
  const auto pictures = dir / "pictures";
  std::filesystem::create_directories(pictures);
  std::string error;
  ASSERT_TRUE(
      engine::WriteGreyPng(pictures / "bob.png", qr::ToPicture(*qr::Encode(std::to_string(bob))), error));
  // Both texts hold digits, but neither is a number as a whole: this one must not be read as 1042,
  // nor the next as 12.
  ASSERT_TRUE(engine::WriteGreyPng(pictures / "hello.png", qr::ToPicture(*qr::Encode("hello 1042")), error));
  ASSERT_TRUE(engine::WriteGreyPng(pictures / "12a.png", qr::ToPicture(*qr::Encode("12a")), error));
  // A valid, all-white picture, so reading the file succeeds and only the search for a code fails.
  engine::GreyPicture blank{64, 64, std::vector<std::uint8_t>(64 * 64, 255)};
  ASSERT_TRUE(engine::WriteGreyPng(pictures / "blank.png", blank, error));
  // The first eight bytes are the PNG signature, so the file passes for a PNG and fails only when
  // its contents are read. The temporary stream closes at the end of the statement, so the file is
  // complete.
  std::ofstream(pictures / "broken.png") << "\x89PNG\r\n\x1a\nnot really";
  ::setenv("TELLIMOOR_PICTURES", pictures.c_str(), 1);
  StartAs("me");
  const auto me = Me().iIndex_Id;

  engine::GameObject* scanner = Open("Prefabs/MapScene/Popups/QRScanner");
  ASSERT_NE(scanner, nullptr);
  // One button for each of the five files, the broken one included: a picture's contents are not
  // judged until it is picked.
  ASSERT_EQ(scanner->FindChild("Pictures/Content")->Children().size(), 5u);
  // Pictures that hold no code say so and leave the scanner reading.
  Press(scanner, "Pictures/Content/Picture blank.png");
  EXPECT_EQ(TextOf(scanner, "Result"), "No code found in blank.png: pick another picture");
  Press(scanner, "Pictures/Content/Picture broken.png");
  // rfind from position 0 tests the beginning only; what follows is the reader's own message.
  EXPECT_EQ(TextOf(scanner, "Result").rfind("Cannot read broken.png: ", 0), 0u) << TextOf(scanner, "Result");
  // Someone else's code ends the scanning: nothing is sent, and a player's code after it is not read.
  for (const char* other : {"hello.png", "12a.png"}) {
    SCOPED_TRACE(other);
    // A foreign code has ended the scanning of the old scanner, so each round needs a new one. In
    // the first round it replaces the one used for the blank and broken pictures.
    World().Destroy(scanner);
    Frames();
    scanner = Open("Prefabs/MapScene/Popups/QRScanner");
    Press(scanner, std::string("Pictures/Content/Picture ") + other);
    EXPECT_EQ(TextOf(scanner, "Result"), "This is not a TELLIMOOR player's code");
    // Bob's code is good, but the scanner has stopped: the line must stay as it is and nothing may
    // go out.
    Press(scanner, "Pictures/Content/Picture bob.png");
    EXPECT_EQ(TextOf(scanner, "Result"), "This is not a TELLIMOOR player's code");
    ASSERT_TRUE(Settle());
  }
  // Counted after Settle, so a request wrongly set going would have shown up.
  EXPECT_EQ(CountRequests(kByCode), 0u);
  EXPECT_FALSE(HasFriend(app->game(), me, bob));

  World().Destroy(scanner);
  Frames();
  scanner = Open("Prefabs/MapScene/Popups/QRScanner");
  Press(scanner, "Pictures/Content/Picture bob.png");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests(kByCode), 1u);
  EXPECT_EQ(TextOf(scanner, "Result"), "System have been added Bob to friends");
  EXPECT_TRUE(HasFriend(app->game(), me, bob));
  ASSERT_EQ(Client().pList_UserFriends.size(), 1u);
  EXPECT_EQ(Client().pList_UserFriends[0].iIndex_Id, bob);
  // The server's other answers, each on a fresh scanner: the same code again (friends already), a
  // code of an id nobody has, and a player the server no longer knows (its database was lost).
  ASSERT_TRUE(engine::WriteGreyPng(pictures / "nobody.png", qr::ToPicture(*qr::Encode("99999")), error));
  struct Answer {
    const char* picture;
    // The id the client takes for its own, and so the sender the server looks up.
    std::int32_t myId;
    const char* line;
  };
  // The whole list is built before the first round, so the first two entries hold the real id even
  // though the loop overwrites it.
  for (const Answer& a : {Answer{"bob.png", Me().iIndex_Id, "The user was in list Request or Friend"},
                          Answer{"nobody.png", Me().iIndex_Id, "The user not exit, Please check ID again!"},
                          Answer{"bob.png", 987654, "Have error when add, Please try again later"}}) {
    SCOPED_TRACE(a.line);
    Me().iIndex_Id = a.myId;
    World().Destroy(scanner);
    Frames();
    scanner = Open("Prefabs/MapScene/Popups/QRScanner");
    Press(scanner, std::string("Pictures/Content/Picture ") + a.picture);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TextOf(scanner, "Result"), a.line);
  }
  // One friend added and three refusals: each scan of a player's code asks the server, whatever it
  // answers.
  EXPECT_EQ(CountRequests(kByCode), 4u);
  EXPECT_EQ(Client().pList_UserFriends.size(), 1u);
  ::unsetenv("TELLIMOOR_PICTURES");
}

TEST_F(FriendsTest, OnlyTheRowsNearTheViewOfALongListAreActive) {
  // Offline before the player starts, so no recommendations arrive and the list holds exactly the
  // 300 added below.
  engine::DeviceInfo::SetOfflineMode(true);
  StartServer();
  StartAs("me");
  for (int k = 0; k < 300; ++k) {
    PlayerBasicInfor p;
    p.iIndex_Id = 100 + k;
    p.strName = "P" + std::to_string(k);
    Client().pList_UserRecommend.push_back(p);
  }
  engine::GameObject* screen = Open("Prefabs/MapScene/Popups/FriendsList");
  engine::GameObject* rows = screen->FindChild("ScrollView/Recommend");
  // Every row exists from the start; what changes with scrolling is which of them are active.
  ASSERT_EQ(rows->Children().size(), 300u);
  // Collects the indexes in rising order, so front() is the topmost active row and back() the
  // lowest.
  auto active = [&] {
    std::vector<int> on;
    for (int k = 0; k < 300; ++k)
      if (rows->Child(k)->ActiveSelf()) on.push_back(k);
    return on;
  };
  std::vector<int> on = active();
  ASSERT_FALSE(on.empty());
  EXPECT_EQ(on.front(), 0);
  // A loose bound: it allows some rows beyond the visible ones but fails if the whole list is
  // active.
  EXPECT_LT(on.size(), 30u);
  // Scrolled to the end, the last rows come in and the first go.
  auto* content = rows->GetComponent<engine::RectTransform>();
  // The offset is the content's height less 800, which brings the end of the list into view.
  content->SetAnchoredPosition({0, content->sizeDelta.y - 800});
  // The rows are switched during the frames, not by the assignment itself.
  Frames();
  on = active();
  ASSERT_FALSE(on.empty());
  EXPECT_EQ(on.back(), 299);
  EXPECT_GT(on.front(), 250);
  EXPECT_EQ(TextOf(rows->Child(299), "Name"), "P299");
}
