/*
 * Turns piece types and colours into resource names by arithmetic on the enumerator values. The
 * number ranges here depend on the order of ITEM_TYPE, so inserting or moving an enumerator means
 * changing them too. Input that matches nothing gives an empty string, which callers have to
 * expect.
 */
#include "board/ItemResources.h"

#include "config/ConfigGameManager.h"
#include "engine/render/SpriteRenderer.h"

using C = ConfigGameManager;

// The two single types are compared by name, and the families are found by their value range. The
// tables hold function pointers, so only the chosen name is built.
std::string ItemResource(ITEM_TYPE type) {
  const int v = static_cast<int>(type);
  if (type == ITEM_TYPE::COOKIE_RAINBOW) return C::CookieRainbow();
  // Cookies come in groups of four per colour: plain, column breaker, row breaker, bomb breaker.
  // Value 12 gives (12 - 3) / 4 + 1 = colour 3 and (12 - 3) % 4 = 1, so Cookie3ColumnBreaker.
  if (v >= 3 && v <= 26) {
    const int color = (v - 3) / 4 + 1;
    static std::string (*const kinds[4][6])() = {
        {C::Cookie1, C::Cookie2, C::Cookie3, C::Cookie4, C::Cookie5, C::Cookie6},
        {C::Cookie1ColumnBreaker, C::Cookie2ColumnBreaker, C::Cookie3ColumnBreaker, C::Cookie4ColumnBreaker,
         C::Cookie5ColumnBreaker, C::Cookie6ColumnBreaker},
        {C::Cookie1RowBreaker, C::Cookie2RowBreaker, C::Cookie3RowBreaker, C::Cookie4RowBreaker,
         C::Cookie5RowBreaker, C::Cookie6RowBreaker},
        {C::Cookie1BombBreaker, C::Cookie2BombBreaker, C::Cookie3BombBreaker, C::Cookie4BombBreaker,
         C::Cookie5BombBreaker, C::Cookie6BombBreaker},
    };
    return kinds[(v - 3) % 4][color - 1]();
  }
  if (type == ITEM_TYPE::MARSHMALLOW) return C::Marshmallow();
  static std::string (*const gingerbread[6])() = {C::Gingerbread1, C::Gingerbread2, C::Gingerbread3,
                                                  C::Gingerbread4, C::Gingerbread5, C::Gingerbread6};
  static std::string (*const chocolate[6])() = {C::Chocolate1, C::Chocolate2, C::Chocolate3,
                                                C::Chocolate4, C::Chocolate5, C::Chocolate6};
  static std::string (*const rock[6])() = {C::RockCandy1, C::RockCandy2, C::RockCandy3,
                                           C::RockCandy4, C::RockCandy5, C::RockCandy6};
  static std::string (*const xbreaker[6])() = {C::Cookie1XBreaker, C::Cookie2XBreaker, C::Cookie3XBreaker,
                                               C::Cookie4XBreaker, C::Cookie5XBreaker, C::Cookie6XBreaker};
  // These families have one entry per colour or layer, so the offset from the first value is the
  // index: 31 gives gingerbread[2], which is Gingerbread3.
  if (v >= 29 && v <= 34) return gingerbread[v - 29]();
  if (v >= 35 && v <= 40) return chocolate[v - 35]();
  if (v >= 42 && v <= 47) return rock[v - 42]();
  if (v >= 48 && v <= 53) return xbreaker[v - 48]();
  static std::string (*const collectible[20])() = {
      C::Collectible1,  C::Collectible2,  C::Collectible3,  C::Collectible4,  C::Collectible5,
      C::Collectible6,  C::Collectible7,  C::Collectible8,  C::Collectible9,  C::Collectible10,
      C::Collectible11, C::Collectible12, C::Collectible13, C::Collectible14, C::Collectible15,
      C::Collectible16, C::Collectible17, C::Collectible18, C::Collectible19, C::Collectible20};
  if (v >= 54 && v <= 73) return collectible[v - 54]();
  return {};
}

std::string CookieExplosionResource(int color) {
  static std::string (*const effects[6])() = {C::BlueCookieExplosion,   C::GreenCookieExplosion,
                                              C::OrangeCookieExplosion, C::PurpleCookieExplosion,
                                              C::RedCookieExplosion,    C::YellowCookieExplosion};
  // Colours count from 1 and the table from 0. A piece without a colour, with 0, gets the empty
  // string instead of a read before the table.
  return color >= 1 && color <= 6 ? effects[color - 1]() : std::string{};
}

std::string SpriteOfResource(const std::string& prefabPath) {
  return engine::SpriteOfPrefab(prefabPath);
}
