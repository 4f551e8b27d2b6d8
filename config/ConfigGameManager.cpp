#include "config/ConfigGameManager.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/core/JsonSettings.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace {

using Field = std::variant<bool ConfigGameManager::*, int ConfigGameManager::*, float ConfigGameManager::*,
                           std::string ConfigGameManager::*>;

struct SceneValue {
  const char* name;
  Field field;
};

// Every value the start-up scene sets. Nothing else is read from a scene: the other fields start
// at their construction defaults on every run.
const std::vector<SceneValue>& SceneValues() {
  using C = ConfigGameManager;
  static const std::vector<SceneValue> values = {
      {"strAppVersion_AND", &C::strAppVersion_AND},
      {"strAppName", &C::strAppName},
      {"bIsDebugModel", &C::bIsDebugModel},
      {"iInfoTapThreshold", &C::iInfoTapThreshold},
      {"swapTime", &C::swapTime},
      {"destroyTime", &C::destroyTime},
      {"dropTime", &C::dropTime},
      {"changingTime", &C::changingTime},
      {"scoreItem", &C::scoreItem},
      {"finishedScoreItem", &C::finishedScoreItem},
      {"bonus3Star", &C::bonus3Star},
      {"package1Amount", &C::package1Amount},
      {"package2Amount", &C::package2Amount},
      {"beginFiveMovesLevel", &C::beginFiveMovesLevel},
      {"beginRainbowLevel", &C::beginRainbowLevel},
      {"beginBombBreakerLevel", &C::beginBombBreakerLevel},
      {"beginFiveMovesCost1", &C::beginFiveMovesCost1},
      {"beginFiveMovesCost2", &C::beginFiveMovesCost2},
      {"beginRainbowCost1", &C::beginRainbowCost1},
      {"beginRainbowCost2", &C::beginRainbowCost2},
      {"beginBombBreakerCost1", &C::beginBombBreakerCost1},
      {"beginBombBreakerCost2", &C::beginBombBreakerCost2},
      {"singleBreakerCost1", &C::singleBreakerCost1},
      {"singleBreakerCost2", &C::singleBreakerCost2},
      {"rowBreakerCost1", &C::rowBreakerCost1},
      {"rowBreakerCost2", &C::rowBreakerCost2},
      {"columnBreakerCost1", &C::columnBreakerCost1},
      {"columnBreakerCost2", &C::columnBreakerCost2},
      {"rainbowBreakerCost1", &C::rainbowBreakerCost1},
      {"rainbowBreakerCost2", &C::rainbowBreakerCost2},
      {"ovenBreakerCost1", &C::ovenBreakerCost1},
      {"ovenBreakerCost2", &C::ovenBreakerCost2},
      {"keepPlayingCost", &C::keepPlayingCost},
      {"keepPlayingCostRise", &C::keepPlayingCostRise},
      {"skipLevelCost", &C::skipLevelCost},
      {"showHint", &C::showHint},
      {"product1Price", &C::product1Price},
      {"product2Price", &C::product2Price},
      {"product3Price", &C::product3Price},
      {"product4Price", &C::product4Price},
      {"product5Price", &C::product5Price},
      {"product6Price", &C::product6Price},
      {"product1Coin", &C::product1Coin},
      {"product2Coin", &C::product2Coin},
      {"product3Coin", &C::product3Coin},
      {"product4Coin", &C::product4Coin},
      {"product5Coin", &C::product5Coin},
      {"product6Coin", &C::product6Coin},
      {"checkSwap", &C::checkSwap},
      {"socialLoginCoin", &C::socialLoginCoin},
      {"encouragingPopup", &C::encouragingPopup},
      {"mainVideoCoin", &C::mainVideoCoin},
      {"altVideoCoin", &C::altVideoCoin},
      {"mainFullVideoCoin", &C::mainFullVideoCoin},
      {"strServerURL", &C::strServerURL},
      {"strScoreServerURL", &C::strScoreServerURL},
      {"strSocialServerURL", &C::strSocialServerURL},
      {"strStorePageURL", &C::strStorePageURL},
      {"strKeycodeText", &C::strKeycodeText},
      {"fHttpTimeout", &C::fHttpTimeout},
      {"iHttpMaxInFlight", &C::iHttpMaxInFlight},
  };
  return values;
}

// The largest value each number may take. Scores are added up over a whole level and times
// stretch every animation, so theirs are tight; prices, amounts and coins stay well inside int
// when the game adds them to a player's total.
double UpperBound(std::string_view key) {
  if (key == "scoreItem" || key == "finishedScoreItem") return 1000;
  if (key == "fHttpTimeout") return 600;
  if (key == "iHttpMaxInFlight") return 64;
  if (key == "swapTime" || key == "destroyTime" || key == "dropTime" || key == "changingTime") return 10;
  if (key.size() > 5 && key.substr(key.size() - 5) == "Level") return ConfigGameManager::MAX_LEVEL;
  return 1000000;
}

// Times, prices, amounts and levels are all counts or durations: a negative one in the scene is a
// typing error, and taking it would make boosters pay the player or animations run backwards.
template <class T>
void ReadNumber(const nlohmann::json& settings, const char* key, T& out) {
  T value = out;
  if (!engine::ReadSetting(settings, key, value)) return;
  const double high = UpperBound(key);
  if (!(value >= 0) || !(static_cast<double>(value) <= high)) {
    engine::Log::Warning("ConfigGameManager: setting '" + std::string(key) + "' must be a number from 0 to " +
                         std::to_string(static_cast<long long>(high)) + " (got " +
                         engine::JsonExcerpt(settings.at(key)) + "); keeping its default");
    return;
  }
  out = value;
}

}  // namespace

void ConfigGameManager::Awake() {
  // A copy from a reloaded start-up scene destroys itself; the first instance keeps the values
  // changed during the run.
  ClaimInstance();
}

void ConfigGameManager::Configure(const nlohmann::json& settings) {
  std::string missing;
  for (const SceneValue& v : SceneValues()) {
    if (!settings.is_object() || !settings.contains(v.name)) {
      missing += missing.empty() ? v.name : std::string(", ") + v.name;
      continue;
    }
    std::visit(
        [&](auto member) {
          auto& field = this->*member;
          using T = std::remove_reference_t<decltype(field)>;
          if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
            ReadNumber(settings, v.name, field);
          else
            engine::ReadSetting(settings, v.name, field);
        },
        v.field);
  }
  // One line, so a scene that forgot its tuning values says so instead of silently playing with
  // zero-second animations and free boosters.
  if (!missing.empty()) engine::Log::Warning("ConfigGameManager: scene values not set: " + missing);
}
