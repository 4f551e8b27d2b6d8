#pragma once
#include <string>
#include <vector>

// The maker's other games that adverts and the promotion popups show. Until the app list comes
// from the server, these shipped entries stand for it, with pictures drawn by tools/art/promo.py.
struct PromotedGame {
  std::string name;
  std::string packageId;
  std::string tagline;
  std::string screenshot;  // sprite resource paths
  std::string banner;
  int promotionWeight = 0;  // > 0: in the promoted-games list (the home-screen promotion popup)
  int nativeWeight = 0;     // > 0: in the native-promotion list
};

class Promotions {
 public:
  static const std::vector<PromotedGame>& All();
  // Replaces the shipped list (the app list once fetched; tests).
  static void Set(std::vector<PromotedGame> games);
  static std::vector<PromotedGame> Promoted();
  static std::vector<PromotedGame> Native();
  // The store's details page of a package: "https://play.tellimoor.test/store/apps/details?id=...".
  static std::string StorePage(const std::string& packageId);
};
