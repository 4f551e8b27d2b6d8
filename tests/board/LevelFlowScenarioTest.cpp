/*
 * Plays short scripted levels and checks how they end: win or loss, bonus play, score, stars,
 * coins and booster stock. A test writes a level with LevelFile, PlayAs runs it with a JSON list
 * of actions, and the returned Trace is searched for events. Stored then starts another session to
 * read what the play saved. Plays within one test share the same player files, so their order
 * matters: a later play sees the scores, coins and stock the earlier ones left.
 */
#include <gtest/gtest.h>

#include "board/Booster.h"
#include "board/Item.h"
#include "data/GameData.h"
#include "engine/platform/DataDirectory.h"
#include "tests/board/ScenarioFixture.h"
#include "ui/UILosePopup.h"

using nlohmann::json;
using namespace scenario;

namespace {

// Each test keeps its player files in its own folder.
class LevelFlow : public ::testing::Test {
 protected:
  testsupport::TempDir dir, data;
  void SetUp() override { engine::DataDirectory::SetOverride(data.Path()); }
  // Runs before the members are destroyed, so the override is gone before the folder it names.
  void TearDown() override { engine::DataDirectory::SetOverride({}); }

  // number is the level number that score and stars are stored under, whichever level file is
  // played. The fixed seed makes runs repeatable, and cap bounds the game time of a play that does
  // not end by itself. An empty config leaves the booster stock as the last play left it.
  Trace PlayAs(int number, const std::string& level, const std::string& actions,
               const std::string& config = "", uint64_t seed = 3, double cap = 200) {
    ScenarioOptions o;
    o.level = level;
    o.seed = seed;
    o.number = number;
    o.configJson = config;
    o.maxGameSeconds = cap;
    return scenario::Run(o, actions);
  }
  // The stored state of the player, read back through a fresh game.
  template <class F>
  auto Stored(const std::string& level, F read) {
    ScenarioOptions o;
    o.level = level;
    o.trace = false;
    // Has to stay alive until read() has returned, because read looks at the state this session
    // loaded.
    PlaySession session;
    std::string error;
    EXPECT_TRUE(session.Start(o, nullptr, error)) << error;
    return read();
  }
  // Three blues in a row by one swap, targets: those three blues.
  std::string ThreeBlues(int moves, const char* stars = "10,20,30") {
    std::string s = stars;
    // stars needs exactly two commas. For "10,20,30" a is 2 and b is 5, so the middle part is
    // substr(3, 2), which is "20".
    auto a = s.find(','), b = s.rfind(',');
    LevelExtras extras;
    extras.properties = {{"moves", std::to_string(moves)},
                         {"target_1", "2,3,1"},
                         {"target_2", "0"},
                         {"score_1_star", s.substr(0, a)},
                         {"score_2_star", s.substr(a + 1, b - a - 1)},
                         {"score_3_star", s.substr(b + 1)}};
    // Moves and stars are part of the name, so two variants in one test do not overwrite each
    // other.
    extras.fileName = "level" + std::to_string(moves) + "_" + s + ".json";
    return LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}}, extras);
  }
  static std::vector<std::string> States(const Trace& t) {
    std::vector<std::string> out;
    for (const auto& e : t.Of("state")) out.push_back(e["state"]);
    return out;
  }
  static bool HasPopup(const Trace& t, const std::string& name) {
    for (const auto& e : t.Of("popup"))
      if (e["name"] == name) return true;
    return false;
  }
};

// Moves the blue at row 2, column 3 one cell left, in place of the G, which completes a line over
// columns 0 to 2.
constexpr const char* kSwap = R"([{"swap": [2, 3, "LEFT"]}])";

// The swap spends the only move, so nothing is left to turn into breakers, and the win popup comes
// without the completed popup.
TEST_F(LevelFlow, LastTargetOnTheLastMoveWinsWithoutBonusPlay) {
  Trace t = PlayAs(12, ThreeBlues(1), kSwap);
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  ASSERT_EQ(t.Of("end").size(), 1u);
  EXPECT_EQ(t.Of("end")[0]["result"], "win");
  const auto states = States(t);
  EXPECT_EQ(std::count(states.begin(), states.end(), "PRE_WIN_AUTO_PLAYING"), 0);
  EXPECT_TRUE(HasPopup(t, "WinPopup"));
  EXPECT_FALSE(HasPopup(t, "CompletedPopup"));
  EXPECT_EQ(t.Final()["moveLeft"], 0);
  // Level 12 is the number given to PlayAs; the level file handed to Stored only lets a session
  // start.
  EXPECT_EQ(Stored(ThreeBlues(1), [] { return GameData::GetLevelScore(12); }),
            t.Of("end")[0]["score"].get<int>());
}

TEST_F(LevelFlow, MovesLeftTurnIntoBreakersThatFire) {
  Trace t = PlayAs(12, ThreeBlues(5), kSwap);
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  const auto states = States(t);
  EXPECT_NE(std::find(states.begin(), states.end(), "PRE_WIN_AUTO_PLAYING"), states.end());
  EXPECT_TRUE(HasPopup(t, "CompletedPopup"));
  ASSERT_EQ(t.Of("end").size(), 1u);
  EXPECT_EQ(t.Of("end")[0]["result"], "win");
  // Four moves were left: four cookies were given a breaker kind.
  int nexts = 0;
  const double preWin = t.Of("popup").back()["t"].get<double>();
  // Counts by time alone, from one second after the swap, so other late next events count too;
  // hence a lower bound of four.
  for (const auto& n : t.Of("next"))
    if (n["t"].get<double>() > t.SwapTime() + 1) ++nexts;
  EXPECT_GE(nexts, 4);
  EXPECT_GT(preWin, t.SwapTime());
  EXPECT_EQ(t.Final()["moveLeft"], 0);
}

TEST_F(LevelFlow, FewerCookiesThanMovesLeaveTheRestUnspent) {
  // Two-layer chocolate everywhere but a few cookies: nothing refills, so after the swap only three
  // plain cookies are left for five moves.
  std::vector<Mark> marks;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) marks.push_back({i, j, 'D'});
  // These six cells are marked a second time, so the last mark for a cell has to win.
  for (Mark m :
       std::vector<Mark>{{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}, {4, 0, 'O'}, {4, 1, 'P'}})
    marks.push_back(m);
  LevelExtras extras;
  extras.properties = {{"moves", "6"}, {"target_1", "2,3,1"}, {"target_2", "0"}};
  Trace t = PlayAs(12, LevelFile(dir, 5, 5, marks, extras), kSwap);
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  ASSERT_EQ(t.Of("end").size(), 1u);
  EXPECT_EQ(t.Of("end")[0]["result"], "win");
  // 6 moves less the swap leave 5; the three cookies left, at (2, 3), (4, 0) and (4, 1), take one
  // each, and 5 - 3 = 2.
  EXPECT_EQ(t.Final()["moveLeft"], 2);
}

TEST_F(LevelFlow, SkippingTheBonusPlayScoresNinetySixAMove) {
  Trace t = PlayAs(12, ThreeBlues(5), R"([{"swap": [2, 3, "LEFT"]}, {"skip": true}])");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  // The score when the bonus play began (the last one before the completed popup).
  const double completed = [&] {
    for (const auto& p : t.Of("popup"))
      if (p["name"] == "CompletedPopup") return p["t"].get<double>();
    return 0.0;
  }();
  int before = 0;
  // Later events overwrite earlier ones, so the last score up to that time stays, including one at
  // the same instant. This relies on the events being in time order.
  for (const auto& s : t.Of("score"))
    if (s["t"].get<double>() <= completed) before = s["score"];
  ASSERT_EQ(t.Of("end").size(), 1u);
  // One of five moves went into the swap; the other four add 96 each, 384 in all.
  EXPECT_EQ(t.Of("end")[0]["score"].get<int>(), before + 96 * 4);
}

TEST_F(LevelFlow, ThreeStarsGiveTheirCoinsOnlyOnce) {
  const std::string level = ThreeBlues(1);
  const int coinsBefore = Stored(level, [] { return GameData::GetPlayerCoin(); });
  Trace first = PlayAs(12, level, kSwap);
  Trace second = PlayAs(12, level, kSwap);
  ASSERT_EQ(first.Of("end").size(), 1u);
  ASSERT_EQ(second.Of("end").size(), 1u);
  EXPECT_EQ(first.Of("end")[0]["stars"], 3);
  EXPECT_GT(first.Of("end")[0]["bonus"].get<int>(), 0);
  // The replay finds the level already recorded with its stars, so no bonus is paid and the final
  // balance grows by the first bonus alone.
  EXPECT_EQ(second.Of("end")[0]["bonus"], 0);
  EXPECT_EQ(Stored(level, [] { return GameData::GetPlayerCoin(); }),
            coinsBefore + first.Of("end")[0]["bonus"].get<int>());
}

TEST_F(LevelFlow, AWeakerReplayStoresNothing) {
  // 100000 puts the third star out of reach, so the best result is two stars. Five moves leave
  // four for the bonus play, which makes this score the higher one.
  Trace strong = PlayAs(12, ThreeBlues(5, "10,20,100000"), kSwap);
  const int best = strong.Of("end").at(0)["score"];
  Trace weak = PlayAs(12, ThreeBlues(1, "10,20,100000"), kSwap);
  ASSERT_LT(weak.Of("end").at(0)["score"].get<int>(), best);
  EXPECT_EQ(Stored(ThreeBlues(1), [] { return GameData::GetLevelScore(12); }), best);
  EXPECT_EQ(Stored(ThreeBlues(1), [] { return static_cast<int>(GameData::GetLevelStar(12)); }), 2);
}

TEST_F(LevelFlow, RunningOutOfMovesLoses) {
  LevelExtras extras;
  extras.properties = {{"moves", "1"}};
  Trace t =
      PlayAs(12, LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}}, extras), kSwap);
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  ASSERT_EQ(t.Of("end").size(), 1u);
  EXPECT_EQ(t.Of("end")[0]["result"], "lose");
  EXPECT_TRUE(HasPopup(t, "LosePopup"));
  // A lost play stores no score, and a level without one reads as 0.
  EXPECT_EQ(Stored(ThreeBlues(1), [] { return GameData::GetLevelScore(12); }), 0);
}

// A continue after a loss: five moves on the board as it stands, and the no-move check, taken for
// good when the moves ran out, runs again. The board is recoloured into the fixture's filler,
// which has no move, while the lose popup is up: only a check that runs again can find that out.
TEST_F(LevelFlow, AContinueGivesFiveMovesAndChecksTheBoardForAMoveAgain) {
  LevelExtras extras;
  extras.properties = {{"moves", "1"}};
  LiveSession s(LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 2, 'G'}, {2, 3, 'B'}}, extras),
                R"({"coins": 60})");
  ASSERT_TRUE(s.Started());
  ScenarioAction swap;
  swap.kind = ScenarioAction::Kind::Swap;
  swap.i = 2;
  swap.j = 3;
  swap.direction = SWAP_DIRECTION::LEFT;
  ASSERT_TRUE(s.Session().Apply(swap));
  s.Run(6);
  engine::GameObject* popup = s.Runtime().GetWorld().Find("LosePopup(Clone)");
  ASSERT_NE(popup, nullptr);
  // Nothing may have been regenerated yet; otherwise the check after the continue could be met by
  // an old event.
  EXPECT_TRUE(s.Events("regenerate").empty());
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (Item* it = s.PieceAt(i, j); it && it->IsCookie()) {
        // The index grows by 1 down a column and by 2 along a row, so neighbours differ: row 0
        // reads 3, 5, 3, 5, 3 and row 1 reads 4, 6, 4, 6, 4.
        it->color = std::string("3456")[static_cast<std::size_t>((i + 2 * j) % 4)] - '0';
        it->ChangeSpriteAndType(it->color);
      }
  auto* lose = popup->GetComponent<UILosePopup>();
  ASSERT_NE(lose, nullptr);
  lose->KeepButtonClick();
  // The popup is gone from the world after this run, so popup and lose must not be used from here
  // on.
  s.Run(6);
  EXPECT_EQ(s.GetBoard().moveLeft, 5);
  EXPECT_EQ(s.Events("moves").back()["left"], 5);
  EXPECT_EQ(GameData::GetPlayerCoin(), 60 - 25);
  EXPECT_FALSE(s.Events("regenerate").empty()) << "the no-move check did not run after the continue";
  EXPECT_EQ(s.GetBoard().state, GAME_STATE::WAITING_USER_SWAP);
  EXPECT_EQ(s.Runtime().GetWorld().Find("LosePopup(Clone)"), nullptr);
}

// ---- Boosters ----

TEST_F(LevelFlow, BoostersOnTheBoard) {
  const std::string level =
      LevelFile(dir, 5, 5, {{2, 2, 'k'}, {0, 0, '*'}, {2, 0, 'B'}, {2, 1, 'B'}, {2, 3, 'B'}});
  // Given to the first play only. The later ones run on what is left, and a config changes just
  // the boosters it names: the oven stock is still 2 after the column play sets its own two.
  const std::string stock = R"({"boosters": {"SINGLE_BREAKER": 2, "OVEN_BREAKER": 2, "RAINBOW_BREAKER": 2}})";
  auto stockOf = [&](BOOSTER_TYPE type) { return Stored(level, [type] { return Booster::Stock(type); }); };

  // Single: the tapped piece goes, one unit is used.
  Trace single = PlayAs(30, level, R"([{"booster": "SINGLE_BREAKER"}, {"tap": [4, 4]}])", stock);
  ASSERT_EQ(single.result.exitStatus, 0) << single.result.error;
  ASSERT_FALSE(single.Of("destroy").empty());
  EXPECT_EQ(single.Of("destroy")[0]["cell"], json::array({4, 4}));
  EXPECT_EQ(single.Final()["moveLeft"], 25) << "a booster uses no move";
  EXPECT_EQ(stockOf(BOOSTER_TYPE::SINGLE_BREAKER), 1);

  // Single on a rainbow: a whole colour goes with it.
  Trace rainbowHit = PlayAs(30, level, R"([{"booster": "SINGLE_BREAKER"}, {"tap": [0, 0]}])");
  EXPECT_GT(rainbowHit.Of("destroy").size(), 3u);

  // Column and row: the tapped piece's whole column or row goes.
  Trace column = PlayAs(30, level, R"([{"booster": "COLUMN_BREAKER"}, {"tap": [3, 4]}])",
                        R"({"boosters": {"COLUMN_BREAKER": 1, "ROW_BREAKER": 1}})");
  Cells columnHit;
  // Keeps the pieces destroyed within 0.05 of the first one, so lines formed later by falling
  // pieces do not count as the booster's hit.
  for (const auto& d : column.Of("destroy"))
    if (d["t"].get<double>() <= column.Of("destroy").at(0)["t"].get<double>() + 0.05)
      columnHit.insert(CellOf(d));
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(columnHit.count({r, 4})) << r;
  // No config here: the one ROW_BREAKER unit comes from the column play above.
  Trace row = PlayAs(30, level, R"([{"booster": "ROW_BREAKER"}, {"tap": [4, 1]}])");
  Cells rowHit;
  for (const auto& d : row.Of("destroy"))
    if (d["t"].get<double>() <= row.Of("destroy").at(0)["t"].get<double>() + 0.05) rowHit.insert(CellOf(d));
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(rowHit.count({4, c})) << c;
  EXPECT_EQ(stockOf(BOOSTER_TYPE::COLUMN_BREAKER), 0);

  // Oven: the same piece twice deselects it; two pieces change places.
  Trace deselect = PlayAs(30, level, R"([{"booster": "OVEN_BREAKER"}, {"tap": [4, 4]}, {"tap": [4, 4]}])");
  EXPECT_TRUE(deselect.Of("move").empty());
  EXPECT_EQ(stockOf(BOOSTER_TYPE::OVEN_BREAKER), 2);
  Trace oven = PlayAs(30, level, R"([{"booster": "OVEN_BREAKER"}, {"tap": [4, 4]}, {"tap": [0, 4]}])");
  ASSERT_GE(oven.Of("move").size(), 2u);
  EXPECT_EQ(oven.Of("move")[0]["from"], json::array({4, 4}));
  EXPECT_EQ(oven.Of("move")[0]["to"], json::array({0, 4}));
  EXPECT_EQ(stockOf(BOOSTER_TYPE::OVEN_BREAKER), 1);

  // Rainbow booster: a breaker is refused and the booster stays; a cookie takes its colour along.
  Trace refused = PlayAs(30, level, R"([{"booster": "RAINBOW_BREAKER"}, {"tap": [2, 2]}])");
  EXPECT_TRUE(refused.Of("destroy").empty());
  EXPECT_EQ(stockOf(BOOSTER_TYPE::RAINBOW_BREAKER), 2);
  Trace colour = PlayAs(30, level, R"([{"booster": "RAINBOW_BREAKER"}, {"tap": [4, 4]}])");
  // The filler colour at (4, 4) fills one cell in four.
  // Every cookie of the tapped colour goes (one cell in four of the filler), one after another.
  const auto destroyed = colour.Of("destroy");
  ASSERT_FALSE(destroyed.empty());
  const int kind = destroyed[0]["type"];
  int same = 0;
  // Counts the unbroken run of the first type and stops at another. With the filler laid out as in
  // the continue test, the colour of (4, 4) also falls on (0, 2), (0, 4), (4, 0) and (4, 2), hence
  // at least five.
  for (std::size_t k = 0; k < destroyed.size() && destroyed[k]["type"] == kind; ++k) ++same;
  EXPECT_GE(same, 5);
  EXPECT_EQ(stockOf(BOOSTER_TYPE::RAINBOW_BREAKER), 1);
}

TEST_F(LevelFlow, ABoosterWithoutStockOpensItsPurchase) {
  const std::string level = LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 3, 'B'}});
  // Nothing in the script closes the popup, so the play is capped at 30 rather than 200; the seed
  // is written out only to reach that argument.
  Trace t =
      PlayAs(30, level, R"([{"booster": "ROW_BREAKER"}])", R"({"boosters": {"ROW_BREAKER": 0}})", 3, 30);
  EXPECT_TRUE(HasPopup(t, "RowBoosterPopup"));
  EXPECT_EQ(States(t).back(), "OPENING_POPUP");
}

TEST_F(LevelFlow, StartBoostersOnALevelOfTwentyMoves) {
  LevelExtras extras;
  extras.properties = {{"moves", "20"}};
  const std::string level = LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 3, 'B'}}, extras);
  Trace t = PlayAs(30, level, "[]",
                   R"({"beginFiveMoves": true, "beginRainbow": true, "beginBombBreaker": true,
                       "boosters": {"BEGIN_FIVE_MOVES": 1, "BEGIN_RAINBOW_BREAKER": 1, "BEGIN_BOMB_BREAKER": 1}})");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  EXPECT_EQ(t.Of("moves").at(0)["left"], 20);
  EXPECT_EQ(t.Final()["moveLeft"], 25);
  int rainbows = 0, bombs = 0;
  for (const auto& row : t.Final()["grid"])
    for (const auto& v : row) {
      // Grid cells hold ITEM_TYPE numbers, and 2 is the rainbow.
      rainbows += v == 2;
      bombs += IsBombBreaker(static_cast<ITEM_TYPE>(v.get<int>()));
    }
  EXPECT_EQ(rainbows, 1);
  EXPECT_EQ(bombs, 1);
  EXPECT_EQ(Stored(level, [] { return Booster::Stock(BOOSTER_TYPE::BEGIN_FIVE_MOVES); }), 0);
  EXPECT_EQ(Stored(level, [] { return Booster::Stock(BOOSTER_TYPE::BEGIN_BOMB_BREAKER); }), 0);
}

TEST_F(LevelFlow, StartBoostersAreTakenOnlyFromStock) {
  // Every flag set; the stock decides what the board gets.
  struct Case {
    int fiveMoves, rainbow, bomb;
  };
  LevelExtras extras;
  extras.properties = {{"moves", "20"}};
  const std::string level = LevelFile(dir, 5, 5, {{2, 0, 'B'}, {2, 1, 'B'}, {2, 3, 'B'}}, extras);
  for (const Case& c : {Case{0, 0, 0}, Case{0, 0, 1}, Case{1, 0, 0}}) {
    const std::string name =
        std::to_string(c.fiveMoves) + "," + std::to_string(c.rainbow) + "," + std::to_string(c.bomb);
    // All three stocks are written out, zeros included, so units from an earlier case in the
    // shared player files cannot leak into this one.
    const json config = {{"beginFiveMoves", true},
                         {"beginRainbow", true},
                         {"beginBombBreaker", true},
                         {"boosters",
                          {{"BEGIN_FIVE_MOVES", c.fiveMoves},
                           {"BEGIN_RAINBOW_BREAKER", c.rainbow},
                           {"BEGIN_BOMB_BREAKER", c.bomb}}}};
    Trace t = PlayAs(30, level, "[]", config.dump());
    ASSERT_EQ(t.result.exitStatus, 0) << name << ": " << t.result.error;
    EXPECT_EQ(t.Final()["moveLeft"], 20 + 5 * c.fiveMoves) << name;
    int rainbows = 0, bombs = 0;
    for (const auto& row : t.Final()["grid"])
      for (const auto& v : row) {
        rainbows += v == 2;
        bombs += IsBombBreaker(static_cast<ITEM_TYPE>(v.get<int>()));
      }
    EXPECT_EQ(rainbows, c.rainbow) << name;
    EXPECT_EQ(bombs, c.bomb) << name;
    for (BOOSTER_TYPE type : {BOOSTER_TYPE::BEGIN_FIVE_MOVES, BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER,
                              BOOSTER_TYPE::BEGIN_BOMB_BREAKER})
      EXPECT_EQ(Stored(level, [type] { return Booster::Stock(type); }), 0) << name;
  }
}

TEST_F(LevelFlow, AStartBombOnACookieOfAStartLineStaysABombAndTheBoardStartsWithoutALine) {
  // The one plain cookie, (0, 0), is random and comes out blue beside two blue breakers: the
  // start line clearing must recolour it, and the bomb is placed on it.
  LevelExtras extras;
  // Only colours 1 and 2 are in play, at 1000 to 1, so (0, 0) is almost certain to be drawn blue
  // at first and to need the recolouring.
  extras.properties = {{"cookies", "1,1,0,0,0,0"}, {"cookies_weight", "1000,1,0,0,0,0"}};
  std::vector<Mark> marks;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) marks.push_back({i, j, 'C'});
  // The loops fill row by row, so entries 0 to 2 are the top row: the random cookie, then the two
  // breakers.
  marks[0].c = '.';
  marks[1].c = 'k';
  marks[2].c = 'r';
  const std::string level = LevelFile(dir, 3, 3, marks, extras);
  Trace t = PlayAs(30, level, "[]",
                   R"({"showHint": false, "beginBombBreaker": true, "boosters": {"BEGIN_BOMB_BREAKER": 1}})");
  ASSERT_EQ(t.result.exitStatus, 0) << t.result.error;
  const int start = t.Final()["grid"][0][0];
  EXPECT_TRUE(IsBombBreaker(static_cast<ITEM_TYPE>(start))) << start;
  // The bomb has to keep the colour the cell has after the clearing; blue would line up with the
  // two breakers beside it.
  EXPECT_NE(ColorOf(static_cast<ITEM_TYPE>(start)), 1) << "not in a line with the blue breakers";
  EXPECT_TRUE(t.Of("destroy").empty()) << "no line at the start";
  EXPECT_EQ(Stored(level, [] { return Booster::Stock(BOOSTER_TYPE::BEGIN_BOMB_BREAKER); }), 0);
}

}  // namespace
