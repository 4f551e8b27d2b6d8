/*
 * Maps each booster type to its own pair of GameData calls, one to read the count and one to save
 * it. The two switches must list the same types: one missing from the first would read as 0, and
 * one missing from the second would lose its save without an error.
 */
#include "ui/BoosterStock.h"

#include "data/GameData.h"

int BoosterStock(BOOSTER_TYPE type) {
  switch (type) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      return GameData::GetSingleBreaker();
    case BOOSTER_TYPE::ROW_BREAKER:
      return GameData::GetRowBreaker();
    case BOOSTER_TYPE::COLUMN_BREAKER:
      return GameData::GetColumnBreaker();
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      return GameData::GetRainbowBreaker();
    case BOOSTER_TYPE::OVEN_BREAKER:
      return GameData::GetOvenBreaker();
    case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
      return GameData::GetBeginFiveMoves();
    case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
      return GameData::GetBeginRainbow();
    case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
      return GameData::GetBeginBombBreaker();
    default:
      return 0;
  }
}

// The count is handed on as given, with no range check here, so a caller that spends boosters has
// to keep it from going below zero itself.
void SetBoosterStock(BOOSTER_TYPE type, int count) {
  switch (type) {
    case BOOSTER_TYPE::SINGLE_BREAKER:
      GameData::SaveSingleBreaker(count);
      break;
    case BOOSTER_TYPE::ROW_BREAKER:
      GameData::SaveRowBreaker(count);
      break;
    case BOOSTER_TYPE::COLUMN_BREAKER:
      GameData::SaveColumnBreaker(count);
      break;
    case BOOSTER_TYPE::RAINBOW_BREAKER:
      GameData::SaveRainbowBreaker(count);
      break;
    case BOOSTER_TYPE::OVEN_BREAKER:
      GameData::SaveOvenBreaker(count);
      break;
    case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
      GameData::SaveBeginFiveMoves(count);
      break;
    case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
      GameData::SaveBeginRainbow(count);
      break;
    case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
      GameData::SaveBeginBombBreaker(count);
      break;
    default:
      break;
  }
}
