/*
 * Keeps one list of promoted games for the whole program, which the adverts read through All and
 * the two weight filters copy from.
 */
#include "economy/ads/Promotions.h"

#include "engine/platform/HttpClient.h"

namespace {

std::vector<PromotedGame> Shipped() {
  return {
      {"Berry Bounce", "com.tellimoor.berrybounce", "Hop the berries home!",
       "Sprites/Promo/berry_bounce_shot", "Sprites/Promo/berry_bounce_banner", 3, 2},
      {"Sugar Rush Racers", "com.tellimoor.sugarrush", "Race through candy canyons",
       "Sprites/Promo/sugar_rush_shot", "Sprites/Promo/sugar_rush_banner", 2, 1},
      {"Cocoa Castle", "com.tellimoor.cocoacastle", "Build a castle of chocolate",
       "Sprites/Promo/cocoa_castle_shot", "Sprites/Promo/cocoa_castle_banner", 1, 0},
  };
}

// Built from the shipped entries on first use. Set changes this same object, so a reference from
// All shows the new games, but references to single entries do not survive it.
std::vector<PromotedGame>& List() {
  static std::vector<PromotedGame> list = Shipped();
  return list;
}

}  // namespace

const std::vector<PromotedGame>& Promotions::All() {
  return List();
}
void Promotions::Set(std::vector<PromotedGame> games) {
  // An empty list brings the shipped games back, so All is not left empty by a call to Set.
  List() = games.empty() ? Shipped() : std::move(games);
}
std::vector<PromotedGame> Promotions::Promoted() {
  std::vector<PromotedGame> out;
  for (const auto& g : List())
    if (g.promotionWeight > 0) out.push_back(g);
  return out;
}
std::vector<PromotedGame> Promotions::Native() {
  std::vector<PromotedGame> out;
  // Cocoa Castle, with weights 1 and 0, is in Promoted but not here.
  for (const auto& g : List())
    if (g.nativeWeight > 0) out.push_back(g);
  return out;
}
std::string Promotions::StorePage(const std::string& packageId) {
  // The package id comes from the app list: encoded, so it stays one query value.
  return "https://play.tellimoor.test/store/apps/details?" +
         engine::HttpClient::EncodeForm({{"id", packageId}});
}
