/*
 * Types numbers on the developer screen's keypad and checks that the level and the coins they set
 * reach the player's data. Digits collect in the panel's number text until SetLevel or AddCoins
 * applies them, so a test deletes the old digits before it types new ones.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "scenes/DeveloperPanel.h"
#include "tests/scenes/SceneFlowFixture.h"

namespace {

struct DeveloperScreen : SceneFlow {
  // The character < presses Delete, so "1237<4" leaves 1234 in the field.
  void Type(const std::string& keys) {
    for (char k : keys)
      Tap(std::string("DeveloperCanvas/Keypad/") + (k == '<' ? "Delete" : std::string("Key") + k));
  }
  std::string Field() { return w.FindComponent<DeveloperPanel>()->number; }
};

TEST_F(DeveloperScreen, SetsTheLevelAndAddsCoinsFromTheKeypad) {
  Open("4.Info");
  const int level = GameData::GetLevelActive();
  const int coins = GameData::GetPlayerCoin();
  Tap("DeveloperCanvas/SetLevel");
  Tap("DeveloperCanvas/AddCoins");
  EXPECT_EQ(GameData::GetLevelActive(), level) << "an empty field does nothing";
  EXPECT_EQ(GameData::GetPlayerCoin(), coins);

  Type("1237<4");
  EXPECT_EQ(Field(), "1234");
  Tap("DeveloperCanvas/SetLevel");
  EXPECT_EQ(GameData::GetLevelActive(), 1234);
  Type("<<<<3001");
  Tap("DeveloperCanvas/SetLevel");
  EXPECT_EQ(GameData::GetLevelActive(), 1234) << "there is no level 3001";
  Type("<<<<9");
  Tap("DeveloperCanvas/AddCoins");
  EXPECT_EQ(GameData::GetPlayerCoin(), coins + 9);
  Type("99999999999");  // more digits than an int holds are not taken
  EXPECT_EQ(Field().size(), DeveloperPanel::kMaxDigits);
  Tap("DeveloperCanvas/AddCoins");
  // Nine of the eleven typed nines remain. 999999999 fits a 32-bit int, which ends at 2147483647;
  // ten nines would not.
  EXPECT_EQ(GameData::GetPlayerCoin(), coins + 9 + 999999999);

  Tap("DeveloperCanvas/Home");
  rt.RunFrames(2);
  EXPECT_EQ(Active(), "1.HomeScene");
}

TEST_F(DeveloperScreen, TheLevelSetIsInTheProfileOnTheNextStart) {
  {
    // This runtime is gone at the end of the block, so the second one can know the level just from
    // the stored profile.
    engine::HeadlessRuntime first;
    std::string error;
    ASSERT_TRUE(OpenGame(first.GetWorld(), GameSetup{"", "4.Info"}, error)) << error;
    first.GetWorld().FindComponent<DeveloperPanel>()->number = "77";
    first.GetWorld().FindComponent<DeveloperPanel>()->SetLevel();
    first.RunFrames(2);
  }
  Open("1.HomeScene");
  EXPECT_EQ(GameData::GetLevelActive(), 77);
}

}  // namespace
