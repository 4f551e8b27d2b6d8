/*
 * Decides when a rating prompt is due, from counts passed in and one stored preference.
 */
#include "economy/ads/RateRules.h"

#include <algorithm>
#include <array>

#include "engine/platform/Preferences.h"

namespace {
// 500 is not among them, and the last is 999.
constexpr std::array kRateLevels{20,  50,  100, 150, 200, 250, 300, 350, 400, 450,
                                 550, 600, 650, 700, 750, 800, 850, 900, 950, 999};
}  // namespace

namespace rate {

bool MapPanelDue(int played, int every, int level, int minLevel) {
  if (played <= 0 || every == 0 || level < minLevel) return false;
  // With every at 3 the panel is due after 3, 6 and 9 levels; testing for a positive value first
  // keeps the remainder valid.
  return every == -1 || (every > 0 && played % every == 0);
}

bool IsShowRateAtLevel(int level) {
  if (engine::Preferences::GetInt("SetNerverRate", 0) == 1) return false;
  return std::find(kRateLevels.begin(), kRateLevels.end(), level) != kRateLevels.end();
}

}  // namespace rate
