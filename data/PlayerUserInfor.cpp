/*
 * Converts the booster counts to one text and back, and guards access to the per-level arrays.
 * Both directions walk the same table of member pointers, so the table's order is the text format:
 * reordering it would give stored counts to the wrong boosters. Level numbers start at 1 and pass
 * AcceptLevel before they become an index.
 */
#include "data/PlayerUserInfor.h"

#include <array>

#include "data/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace {

// The order of the counts in the booster text.
constexpr std::array<std::int32_t PlayerUserInfor::*, 8> kBoosters = {
    &PlayerUserInfor::singleBreaker,  &PlayerUserInfor::rowBreaker,       &PlayerUserInfor::columnBreaker,
    &PlayerUserInfor::rainbowBreaker, &PlayerUserInfor::ovenBreaker,      &PlayerUserInfor::beginFiveMoves,
    &PlayerUserInfor::beginRainbow,   &PlayerUserInfor::beginBombBreaker,
};

}  // namespace

PlayerUserInfor::PlayerUserInfor() : strImei_Id(engine::DeviceInfo::UniqueIdentifier()) {}

// Replaces whatever the arrays held, so a filled record loses its results in memory. All four must
// keep one length, or save_UserLevelToXml refuses to write.
void PlayerUserInfor::CreateLevelArrays() {
  arrLevelScore.assign(kLevelCount, 0);
  arrBonusMark.assign(kLevelCount, 0);
  arrSynchMark.assign(kLevelCount, 0);
  arrStar.assign(kLevelCount, 0);
}

bool PlayerUserInfor::AcceptLevel(int level, std::string_view operation) {
  if (level >= 1 && level <= kLevelCount) return true;
  engine::Log::Error(std::string(operation) + ": level " + std::to_string(level) + " is not in 1.." +
                     std::to_string(kLevelCount) + "; nothing changes");
  return false;
}

std::string PlayerUserInfor::get_stringBoosterCurrentValue() {
  std::string text;
  for (auto member : kBoosters) {
    std::int32_t& count = this->*member;
    if (count < 0) count = 0;
    // Empty only before the first count, so eight counts get seven separators.
    if (!text.empty()) text += 'v';
    text += std::to_string(count);
  }
  return text;
}

void PlayerUserInfor::read_BoosterValueFromString(std::string_view text) {
  // A text of separators alone gets past this: it is trimmed to nothing, splits into one empty
  // part and so zeroes the counts.
  if (text.empty()) return;
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  while (!text.empty() && text.back() == 'v') text.remove_suffix(1);
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('v', start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() != kBoosters.size()) {
    for (auto member : kBoosters) this->*member = 0;
    return;
  }
  // Parsed here first, so a bad seventh part cannot leave six counts already changed.
  std::array<std::int32_t, 8> counts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto value = ParseInt32(parts[i]);
    if (!value) {
      engine::Log::Error("booster value '" + std::string(text) + "': part " + std::to_string(i + 1) +
                         " is not a number; the booster stock stays as it was");
      return;
    }
    counts[i] = *value;
  }
  for (std::size_t i = 0; i < kBoosters.size(); ++i) this->*kBoosters[i] = counts[i];
}

std::uint8_t PlayerUserInfor::get_BonusStatus(int level) const {
  // A bad level is logged, while missing arrays give 0 silently.
  if (!AcceptLevel(level, "get_BonusStatus") || !HasLevelArrays()) return 0;
  return arrBonusMark[static_cast<std::size_t>(level - 1)];
}

void PlayerUserInfor::set_BonusStatus(int level, std::uint8_t status) {
  if (!AcceptLevel(level, "set_BonusStatus")) return;
  // Without arrays, even level 1 would index past the end.
  if (!HasLevelArrays()) {
    engine::Log::Error("set_BonusStatus: the record has no levels yet; nothing changes");
    return;
  }
  arrBonusMark[static_cast<std::size_t>(level - 1)] = status;
  save_UserLevelToXml();
}
