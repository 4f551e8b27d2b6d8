#include <gtest/gtest.h>

#include "economy/ads/Promotions.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// The home screen's promotion: its button opens the popup with one of the promoted games, whose
// "play now" leads to that game's store page and closes the popup; the close button only closes.
TEST_F(UrlCapture, TheHotGameButtonPromotesAGameAndLeadsToItsStorePage) {
  Open("1.HomeScene");
  rt.RunFor(0.5);
  const std::string popup = "CanvasUIPopup/AdsGame(Clone)";
  // The package of the game the popup names; empty when it names none of the promoted.
  const auto shownPackage = [&] {
    for (const PromotedGame& g : Promotions::Promoted())
      if (g.name == TextOf(popup + "/Title")) return g.packageId;
    return std::string();
  };
  Tap("HomeCanvas/PowerGame");
  rt.RunFor(0.6);
  ASSERT_TRUE(Shown(popup));
  EXPECT_FALSE(shownPackage().empty()) << TextOf(popup + "/Title");
  Tap(popup + "/Close");
  rt.RunFor(0.6);
  EXPECT_FALSE(Shown(popup));

  Tap("HomeCanvas/PowerGame");
  rt.RunFor(0.6);
  ASSERT_TRUE(Shown(popup));
  const std::string package = shownPackage();
  ASSERT_FALSE(package.empty());
  Tap(popup + "/Yes");
  EXPECT_EQ(Opened(), "https://play.tellimoor.test/store/apps/details?id=" + package);
  rt.RunFor(0.6);
  EXPECT_FALSE(Shown(popup));
}

}  // namespace
