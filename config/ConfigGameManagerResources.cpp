/*
 * Maps the game's prefabs, effects, stripe animations and tutorial panels to fixed content paths,
 * with one small accessor for each that builds a fresh std::string from a literal. Cake alone
 * takes an argument and joins it to a folder. ResourceRegistry pairs the name of every accessor
 * here that takes no argument with its address, so a caller can walk the whole set or search it by
 * name. The accessors share no state and can be called in any order; the one object kept alive
 * between calls is the registry's table, built on its first use.
 */
#include "config/ConfigGameManager.h"

// The resource registry. Paths are game content names and must match the files under
// resources/ exactly (spaces and brackets included).

std::string ConfigGameManager::Cake(std::string_view name) {
  // The view is copied into a std::string first because a literal has no operator+ that takes a
  // string_view. The name goes in exactly as given, so "lemon" gives "Cakes/lemon" and an empty
  // name gives just "Cakes/". Since it needs an argument, Cake has no row in ResourceRegistry, and
  // code that walks the table will not meet any cake path.
  return "Cakes/" + std::string(name);
}

// Board and layers.
std::string ConfigGameManager::NodePrefab() {
  // The string holds neither the resources/ folder nor a file extension, and the other paths here
  // follow the same form, so a new one should leave both out too.
  return "Prefabs/PlayScene/Node";
}
std::string ConfigGameManager::LightTilePrefab() {
  // Light and dark tiles differ only in the last part of the path, so moving the TileLayer folder
  // means editing these literals and the four border prefixes together.
  return "Prefabs/PlayScene/TileLayer/LightTile";
}
std::string ConfigGameManager::DarkTilePrefab() {
  return "Prefabs/PlayScene/TileLayer/DarkTile";
}
std::string ConfigGameManager::NoneTilePrefab() {
  // This is a path like its light and dark siblings, not an empty string, so "none" still names a
  // prefab that has to exist in the content.
  return "Prefabs/PlayScene/TileLayer/NoneTile";
}
// The trailing slash makes this a folder prefix and not a complete path: a prefab name has to be
// added to it, so "x" would give "Prefabs/PlayScene/TileLayer/Top/x". Without the slash the same
// join would end in "Topx" and match nothing.
std::string ConfigGameManager::TileBorderTop() {
  return "Prefabs/PlayScene/TileLayer/Top/";
}
std::string ConfigGameManager::TileBorderBottom() {
  return "Prefabs/PlayScene/TileLayer/Bottom/";
}
std::string ConfigGameManager::TileBorderLeft() {
  return "Prefabs/PlayScene/TileLayer/Left/";
}
// All four border accessors keep the trailing slash, so the same joining code can serve each side.
// The registry lists them among complete paths, which means code that tries to load every row must
// first set these four aside.
std::string ConfigGameManager::TileBorderRight() {
  return "Prefabs/PlayScene/TileLayer/Right/";
}
std::string ConfigGameManager::Mask() {
  return "Prefabs/PlayScene/Mask";
}
// From here the paths leave PlayScene for Prefabs/Items, where file names are lower case with
// underscores. On a case-sensitive file system "Collectible_Box" would be a different file, so the
// method's capitals must not creep into the literal.
std::string ConfigGameManager::CollectibleBox() {
  return "Prefabs/Items/collectible_box";
}
// The digit in the method name and the digit at the end of the path have to agree. Nothing checks
// this: a wrong digit would still name an existing waffle and simply bring up another one.
std::string ConfigGameManager::Waffle1() {
  return "Prefabs/Items/waffle_1";
}
std::string ConfigGameManager::Waffle2() {
  return "Prefabs/Items/waffle_2";
}
std::string ConfigGameManager::Waffle3() {
  return "Prefabs/Items/waffle_3";
}
// The suffix _1 is part of the file name even though this is the only cage in the registry, so it
// cannot be dropped as redundant.
std::string ConfigGameManager::Cage1() {
  return "Prefabs/Items/cage_1";
}

// Cookie pieces.
std::string ConfigGameManager::Cookie1() {
  return "Prefabs/Cookies/blue";
}
std::string ConfigGameManager::Cookie2() {
  return "Prefabs/Cookies/green";
}
std::string ConfigGameManager::Cookie3() {
  return "Prefabs/Cookies/orange";
}
std::string ConfigGameManager::Cookie4() {
  return "Prefabs/Cookies/purple";
}
std::string ConfigGameManager::Cookie5() {
  return "Prefabs/Cookies/red";
}
// Yellow ends the plain set. A seventh colour would need seven accessors to match the others: the
// plain cookie, four breakers, a cookie explosion and a breaker explosion, each with its own
// registry row.
std::string ConfigGameManager::Cookie6() {
  return "Prefabs/Cookies/yellow";
}
// A breaker path is the plain cookie path plus a suffix: "Prefabs/Cookies/blue" becomes
// "Prefabs/Cookies/blue_bomb_breaker". It is written out in full and not built from Cookie1(), so
// renaming a colour's files means editing five literals under Prefabs/Cookies.
std::string ConfigGameManager::Cookie1BombBreaker() {
  return "Prefabs/Cookies/blue_bomb_breaker";
}
std::string ConfigGameManager::Cookie2BombBreaker() {
  return "Prefabs/Cookies/green_bomb_breaker";
}
std::string ConfigGameManager::Cookie3BombBreaker() {
  return "Prefabs/Cookies/orange_bomb_breaker";
}
std::string ConfigGameManager::Cookie4BombBreaker() {
  return "Prefabs/Cookies/purple_bomb_breaker";
}
std::string ConfigGameManager::Cookie5BombBreaker() {
  return "Prefabs/Cookies/red_bomb_breaker";
}
std::string ConfigGameManager::Cookie6BombBreaker() {
  return "Prefabs/Cookies/yellow_bomb_breaker";
}
// Column and row breakers are separate prefabs for each colour, which makes 6 x 2 = 12 paths. A
// swapped suffix would still name an existing file, so the mistake would cause no load error and
// would show only as the wrong piece on the board.
std::string ConfigGameManager::Cookie1ColumnBreaker() {
  return "Prefabs/Cookies/blue_column_breaker";
}
std::string ConfigGameManager::Cookie2ColumnBreaker() {
  return "Prefabs/Cookies/green_column_breaker";
}
std::string ConfigGameManager::Cookie3ColumnBreaker() {
  return "Prefabs/Cookies/orange_column_breaker";
}
std::string ConfigGameManager::Cookie4ColumnBreaker() {
  return "Prefabs/Cookies/purple_column_breaker";
}
std::string ConfigGameManager::Cookie5ColumnBreaker() {
  return "Prefabs/Cookies/red_column_breaker";
}
std::string ConfigGameManager::Cookie6ColumnBreaker() {
  return "Prefabs/Cookies/yellow_column_breaker";
}
// The numbers run in the same colour order as the column set, so Cookie1ColumnBreaker and
// Cookie1RowBreaker are both blue and a piece can change direction without changing its number.
std::string ConfigGameManager::Cookie1RowBreaker() {
  return "Prefabs/Cookies/blue_row_breaker";
}
std::string ConfigGameManager::Cookie2RowBreaker() {
  return "Prefabs/Cookies/green_row_breaker";
}
std::string ConfigGameManager::Cookie3RowBreaker() {
  return "Prefabs/Cookies/orange_row_breaker";
}
std::string ConfigGameManager::Cookie4RowBreaker() {
  return "Prefabs/Cookies/purple_row_breaker";
}
std::string ConfigGameManager::Cookie5RowBreaker() {
  return "Prefabs/Cookies/red_row_breaker";
}
std::string ConfigGameManager::Cookie6RowBreaker() {
  return "Prefabs/Cookies/yellow_row_breaker";
}
// The file suffix has a lower-case x, unlike the method name and unlike the animation files
// further down, which start with a capital as in "XStripeAnim1".
std::string ConfigGameManager::Cookie1XBreaker() {
  return "Prefabs/Cookies/blue_x_breaker";
}
std::string ConfigGameManager::Cookie2XBreaker() {
  return "Prefabs/Cookies/green_x_breaker";
}
std::string ConfigGameManager::Cookie3XBreaker() {
  return "Prefabs/Cookies/orange_x_breaker";
}
std::string ConfigGameManager::Cookie4XBreaker() {
  return "Prefabs/Cookies/purple_x_breaker";
}
std::string ConfigGameManager::Cookie5XBreaker() {
  return "Prefabs/Cookies/red_x_breaker";
}
// This closes the coloured set: six colours in five forms (plain, bomb, column, row and X) give 30
// paths under Prefabs/Cookies.
std::string ConfigGameManager::Cookie6XBreaker() {
  return "Prefabs/Cookies/yellow_x_breaker";
}
// The rainbow cookie has no number and no breaker forms, so code that works through cookies 1 to 6
// has to handle it as a case of its own. It brings the paths under Prefabs/Cookies to 31.
std::string ConfigGameManager::CookieRainbow() {
  return "Prefabs/Cookies/rainbow";
}

// Obstacles, collectibles and target icons.
std::string ConfigGameManager::Marshmallow() {
  return "Prefabs/Items/marshmallow";
}
// Gingerbread has six numbered forms and one generic form. The files are named by digit and not by
// colour, so nothing in these paths ties gingerbread_1 to the blue of Cookie1.
std::string ConfigGameManager::Gingerbread1() {
  return "Prefabs/Items/gingerbread_1";
}
std::string ConfigGameManager::Gingerbread2() {
  return "Prefabs/Items/gingerbread_2";
}
std::string ConfigGameManager::Gingerbread3() {
  return "Prefabs/Items/gingerbread_3";
}
std::string ConfigGameManager::Gingerbread4() {
  return "Prefabs/Items/gingerbread_4";
}
std::string ConfigGameManager::Gingerbread5() {
  return "Prefabs/Items/gingerbread_5";
}
std::string ConfigGameManager::Gingerbread6() {
  return "Prefabs/Items/gingerbread_6";
}
// The word "generic" takes the place of the digit, so this path cannot be reached by counting and
// has to be asked for by name.
std::string ConfigGameManager::GingerbreadGeneric() {
  return "Prefabs/Items/gingerbread_generic";
}
// Chocolate has six numbered forms but no generic one, unlike gingerbread and rock candy. Code
// that treats the three families alike must allow for that, since the registry has no
// ChocolateGeneric row to find.
std::string ConfigGameManager::Chocolate1() {
  return "Prefabs/Items/chocolate_1";
}
std::string ConfigGameManager::Chocolate2() {
  return "Prefabs/Items/chocolate_2";
}
std::string ConfigGameManager::Chocolate3() {
  return "Prefabs/Items/chocolate_3";
}
std::string ConfigGameManager::Chocolate4() {
  return "Prefabs/Items/chocolate_4";
}
std::string ConfigGameManager::Chocolate5() {
  return "Prefabs/Items/chocolate_5";
}
std::string ConfigGameManager::Chocolate6() {
  return "Prefabs/Items/chocolate_6";
}
// The file name splits the two words, giving "rock_candy_1". Lower-casing the method name would
// give "rockcandy1", so the path cannot be derived from the registry name by changing case alone.
std::string ConfigGameManager::RockCandy1() {
  return "Prefabs/Items/rock_candy_1";
}
std::string ConfigGameManager::RockCandy2() {
  return "Prefabs/Items/rock_candy_2";
}
std::string ConfigGameManager::RockCandy3() {
  return "Prefabs/Items/rock_candy_3";
}
std::string ConfigGameManager::RockCandy4() {
  return "Prefabs/Items/rock_candy_4";
}
std::string ConfigGameManager::RockCandy5() {
  return "Prefabs/Items/rock_candy_5";
}
std::string ConfigGameManager::RockCandy6() {
  return "Prefabs/Items/rock_candy_6";
}
// As with gingerbread, the generic form stands beside the numbered ones and is not a seventh
// number.
std::string ConfigGameManager::RockCandyGeneric() {
  return "Prefabs/Items/rock_candy_generic";
}
// The collectibles run from 1 to 20 without a gap, and each digit in a method name matches the one
// in its path. CollectibleBox, defined with the board paths, shares the "collectible_" beginning
// but is not part of this run, so a search by that prefix would pick it up as well.
std::string ConfigGameManager::Collectible1() {
  return "Prefabs/Items/collectible_1";
}
std::string ConfigGameManager::Collectible2() {
  return "Prefabs/Items/collectible_2";
}
std::string ConfigGameManager::Collectible3() {
  return "Prefabs/Items/collectible_3";
}
std::string ConfigGameManager::Collectible4() {
  return "Prefabs/Items/collectible_4";
}
std::string ConfigGameManager::Collectible5() {
  return "Prefabs/Items/collectible_5";
}
std::string ConfigGameManager::Collectible6() {
  return "Prefabs/Items/collectible_6";
}
std::string ConfigGameManager::Collectible7() {
  return "Prefabs/Items/collectible_7";
}
std::string ConfigGameManager::Collectible8() {
  return "Prefabs/Items/collectible_8";
}
std::string ConfigGameManager::Collectible9() {
  return "Prefabs/Items/collectible_9";
}
// Numbers are not padded with zeros. Sorted as text, "collectible_10" comes before
// "collectible_2", so anything that needs numeric order should follow the registry's order and not
// sort the paths.
std::string ConfigGameManager::Collectible10() {
  return "Prefabs/Items/collectible_10";
}
std::string ConfigGameManager::Collectible11() {
  return "Prefabs/Items/collectible_11";
}
std::string ConfigGameManager::Collectible12() {
  return "Prefabs/Items/collectible_12";
}
std::string ConfigGameManager::Collectible13() {
  return "Prefabs/Items/collectible_13";
}
std::string ConfigGameManager::Collectible14() {
  return "Prefabs/Items/collectible_14";
}
std::string ConfigGameManager::Collectible15() {
  return "Prefabs/Items/collectible_15";
}
std::string ConfigGameManager::Collectible16() {
  return "Prefabs/Items/collectible_16";
}
std::string ConfigGameManager::Collectible17() {
  return "Prefabs/Items/collectible_17";
}
std::string ConfigGameManager::Collectible18() {
  return "Prefabs/Items/collectible_18";
}
std::string ConfigGameManager::Collectible19() {
  return "Prefabs/Items/collectible_19";
}
// To extend the run, add a declaration in the class, a definition here and a row in
// ResourceRegistry. A row whose accessor is missing fails the build, but an accessor without a row
// builds quietly and is simply absent from the table.
std::string ConfigGameManager::Collectible20() {
  return "Prefabs/Items/collectible_20";
}
// One prefab stands for both directions here. It lies in Prefabs/Items, apart from the coloured
// breakers in Prefabs/Cookies, and its name carries no colour.
std::string ConfigGameManager::ColumnRowBreaker() {
  return "Prefabs/Items/column_row_breaker";
}
// "generic" comes first in this file name and in the X one below, while the gingerbread and rock
// candy files put it last. Neither has a colour, so no cookie number leads to them.
std::string ConfigGameManager::GenericBombBreaker() {
  return "Prefabs/Items/generic_bomb_breaker";
}
std::string ConfigGameManager::GenericXBreaker() {
  return "Prefabs/Items/generic_x_breaker";
}

// Effects.
std::string ConfigGameManager::BlueCookieExplosion() {
  return "Effects/Cookie Explosion (Blue)";
}
std::string ConfigGameManager::GreenCookieExplosion() {
  return "Effects/Cookie Explosion (Green)";
}
std::string ConfigGameManager::OrangeCookieExplosion() {
  return "Effects/Cookie Explosion (Orange)";
}
std::string ConfigGameManager::PurpleCookieExplosion() {
  return "Effects/Cookie Explosion (Purple)";
}
std::string ConfigGameManager::RedCookieExplosion() {
  return "Effects/Cookie Explosion (Red)";
}
std::string ConfigGameManager::YellowCookieExplosion() {
  return "Effects/Cookie Explosion (Yellow)";
}
// This set goes by cookie number where the one above goes by colour word, yet both keep the same
// order, so BreakerExplosion1 and BlueCookieExplosion belong to the colour of Cookie1. The file
// names differ only by the word "Cookie": "Effects/Explosion (Blue)" and "Effects/Cookie Explosion
// (Blue)" are two separate effects.
std::string ConfigGameManager::BreakerExplosion1() {
  return "Effects/Explosion (Blue)";
}
std::string ConfigGameManager::BreakerExplosion2() {
  return "Effects/Explosion (Green)";
}
std::string ConfigGameManager::BreakerExplosion3() {
  return "Effects/Explosion (Orange)";
}
std::string ConfigGameManager::BreakerExplosion4() {
  return "Effects/Explosion (Purple)";
}
std::string ConfigGameManager::BreakerExplosion5() {
  return "Effects/Explosion (Red)";
}
std::string ConfigGameManager::BreakerExplosion6() {
  return "Effects/Explosion (Yellow)";
}
// The 1 goes with blue as in the other sets, but this is the only striped effect in the table, so
// a caller cannot count on up to 6 as it can with BreakerExplosion.
std::string ConfigGameManager::ColRowBreaker1() {
  return "Effects/Striped (Blue)";
}
// The path leaves out the word "Explosion" and has a capital R, which keeps it distinct from the
// "rainbow" cookie prefab.
std::string ConfigGameManager::RainbowExplosion() {
  return "Effects/Rainbow";
}
std::string ConfigGameManager::MarshmallowExplosion() {
  return "Effects/Marshmallow Explosion";
}
// There is one chocolate effect path against six numbered chocolate prefabs, so the prefab's
// number plays no part in choosing it.
std::string ConfigGameManager::ChocolateExplosion() {
  return "Effects/Chocolate Explosion";
}
// The file is called "Moves Ring", so a search of the content for the method's name finds nothing.
// The method name is what the registry lists; the literal is what has to match the disk.
std::string ConfigGameManager::RingExplosion() {
  return "Effects/Moves Ring";
}
// This is the last path under Effects/. The accessors that follow stay in the same group but point
// into the StripeAnim/ folder.
std::string ConfigGameManager::BoosterActive() {
  return "Effects/Booster Active";
}
// The X animations number two, while the plain stripe set below has seven, so an index that is
// valid for one set may be out of range for the other.
std::string ConfigGameManager::XBreakerAnimation1() {
  return "StripeAnim/XStripeAnim1";
}
std::string ConfigGameManager::XBreakerAnimation2() {
  return "StripeAnim/XStripeAnim2";
}
// The files are called just "StripeAnim"; only the method name mentions columns. No accessor here
// offers a set named for rows.
std::string ConfigGameManager::ColumnBreakerAnimation1() {
  return "StripeAnim/StripeAnim1";
}
std::string ConfigGameManager::ColumnBreakerAnimation2() {
  return "StripeAnim/StripeAnim2";
}
std::string ConfigGameManager::ColumnBreakerAnimation3() {
  return "StripeAnim/StripeAnim3";
}
std::string ConfigGameManager::ColumnBreakerAnimation4() {
  return "StripeAnim/StripeAnim4";
}
std::string ConfigGameManager::ColumnBreakerAnimation5() {
  return "StripeAnim/StripeAnim5";
}
std::string ConfigGameManager::ColumnBreakerAnimation6() {
  return "StripeAnim/StripeAnim6";
}
// Number 7 has no big counterpart, because the big set stops at 6. Code that turns a plain
// animation into its big one by keeping the number works for 1 to 6 only.
std::string ConfigGameManager::ColumnBreakerAnimation7() {
  return "StripeAnim/StripeAnim7";
}
// "Big" goes in front of the file name, giving "BigStripeAnim1" in the same folder as
// "StripeAnim1", so a search for "StripeAnim1" by substring would match both, and "XStripeAnim1"
// too.
std::string ConfigGameManager::BigColumnBreakerAnimation1() {
  return "StripeAnim/BigStripeAnim1";
}
std::string ConfigGameManager::BigColumnBreakerAnimation2() {
  return "StripeAnim/BigStripeAnim2";
}
std::string ConfigGameManager::BigColumnBreakerAnimation3() {
  return "StripeAnim/BigStripeAnim3";
}
std::string ConfigGameManager::BigColumnBreakerAnimation4() {
  return "StripeAnim/BigStripeAnim4";
}
std::string ConfigGameManager::BigColumnBreakerAnimation5() {
  return "StripeAnim/BigStripeAnim5";
}
std::string ConfigGameManager::BigColumnBreakerAnimation6() {
  return "StripeAnim/BigStripeAnim6";
}

// Interface.
std::string ConfigGameManager::LoadingImage() {
  return "Prefabs/MapScene/Loading Image";
}
std::string ConfigGameManager::StarGold() {
  return "Prefabs/PlayScene/UI/StarGold";
}
// Returns the same path as StarGold, so two registry names lead to one prefab. A table keyed by
// path would lose one of them, and moving the star's file means editing both literals.
std::string ConfigGameManager::ProgressGoldStar() {
  return "Prefabs/PlayScene/UI/StarGold";
}

// Tutorial panels.
std::string ConfigGameManager::Level1Step1() {
  return "Prefabs/PlayScene/Help/Level1Step1";
}
std::string ConfigGameManager::Level1Step2() {
  return "Prefabs/PlayScene/Help/Level1Step2";
}
std::string ConfigGameManager::Level1Step3() {
  return "Prefabs/PlayScene/Help/Level1Step3";
}
std::string ConfigGameManager::Level2Step1() {
  return "Prefabs/PlayScene/Help/Level2Step1";
}
std::string ConfigGameManager::Level2Step2() {
  return "Prefabs/PlayScene/Help/Level2Step2";
}
std::string ConfigGameManager::Level2Step3() {
  return "Prefabs/PlayScene/Help/Level2Step3";
}
// Level 3 has the longest run, with five steps. Other levels have between one and three, so a
// caller should not assume a fixed count.
std::string ConfigGameManager::Level3Step1() {
  return "Prefabs/PlayScene/Help/Level3Step1";
}
std::string ConfigGameManager::Level3Step2() {
  return "Prefabs/PlayScene/Help/Level3Step2";
}
std::string ConfigGameManager::Level3Step3() {
  return "Prefabs/PlayScene/Help/Level3Step3";
}
std::string ConfigGameManager::Level3Step4() {
  return "Prefabs/PlayScene/Help/Level3Step4";
}
std::string ConfigGameManager::Level3Step5() {
  return "Prefabs/PlayScene/Help/Level3Step5";
}
std::string ConfigGameManager::Level4Step1() {
  return "Prefabs/PlayScene/Help/Level4Step1";
}
std::string ConfigGameManager::Level4Step2() {
  return "Prefabs/PlayScene/Help/Level4Step2";
}
std::string ConfigGameManager::Level4Step3() {
  return "Prefabs/PlayScene/Help/Level4Step3";
}
std::string ConfigGameManager::Level5Step1() {
  return "Prefabs/PlayScene/Help/Level5Step1";
}
std::string ConfigGameManager::Level5Step2() {
  return "Prefabs/PlayScene/Help/Level5Step2";
}
// A single step still carries the suffix Step1; there is no short form such as "Level6".
std::string ConfigGameManager::Level6Step1() {
  return "Prefabs/PlayScene/Help/Level6Step1";
}
std::string ConfigGameManager::Level7Step1() {
  return "Prefabs/PlayScene/Help/Level7Step1";
}
std::string ConfigGameManager::Level7Step2() {
  return "Prefabs/PlayScene/Help/Level7Step2";
}
// Levels are not continuous: 8 has no panel, and neither do 11 and 14. Code that forms a name from
// the current level has to accept that no row may match.
std::string ConfigGameManager::Level9Step1() {
  return "Prefabs/PlayScene/Help/Level9Step1";
}
// "Begin" stands between the level and the step here and for levels 20 and 23. A name formed as
// "Level10Step1" would find no row, so these three need their own pattern.
std::string ConfigGameManager::Level10BeginStep1() {
  return "Prefabs/PlayScene/Help/Level10BeginStep1";
}
std::string ConfigGameManager::Level12Step1() {
  return "Prefabs/PlayScene/Help/Level12Step1";
}
std::string ConfigGameManager::Level12Step2() {
  return "Prefabs/PlayScene/Help/Level12Step2";
}
std::string ConfigGameManager::Level13Step1() {
  return "Prefabs/PlayScene/Help/Level13Step1";
}
std::string ConfigGameManager::Level13Step2() {
  return "Prefabs/PlayScene/Help/Level13Step2";
}
std::string ConfigGameManager::Level15Step1() {
  return "Prefabs/PlayScene/Help/Level15Step1";
}
std::string ConfigGameManager::Level15Step2() {
  return "Prefabs/PlayScene/Help/Level15Step2";
}
// Level 16 has one step, between levels 15 and 18 with two each, and 17 has none.
std::string ConfigGameManager::Level16Step1() {
  return "Prefabs/PlayScene/Help/Level16Step1";
}
std::string ConfigGameManager::Level18Step1() {
  return "Prefabs/PlayScene/Help/Level18Step1";
}
std::string ConfigGameManager::Level18Step2() {
  return "Prefabs/PlayScene/Help/Level18Step2";
}
std::string ConfigGameManager::Level20BeginStep1() {
  return "Prefabs/PlayScene/Help/Level20BeginStep1";
}
std::string ConfigGameManager::Level23BeginStep1() {
  return "Prefabs/PlayScene/Help/Level23BeginStep1";
}
std::string ConfigGameManager::Level25Step1() {
  return "Prefabs/PlayScene/Help/Level25Step1";
}
std::string ConfigGameManager::Level25Step2() {
  return "Prefabs/PlayScene/Help/Level25Step2";
}
// From here the levels lie far apart, at 31, 61 and 76, with one panel each.
std::string ConfigGameManager::Level31Step1() {
  return "Prefabs/PlayScene/Help/Level31Step1";
}
std::string ConfigGameManager::Level61Step1() {
  return "Prefabs/PlayScene/Help/Level61Step1";
}
std::string ConfigGameManager::Level76Step1() {
  return "Prefabs/PlayScene/Help/Level76Step1";
}

// Each row holds a name and the address of the accessor, not the path itself, so the string is
// produced only when the accessor is called and cannot drift from its definition. The names are
// typed by hand to match the methods: the compiler checks the address but not the text, so a
// rename must change both. Rows follow the order of the definitions above.
const std::vector<ConfigGameManager::ResourceEntry>& ConfigGameManager::ResourceRegistry() {
  // A function-local static is built once, on the first call, and the language makes that step
  // thread-safe. It also spares callers in other source files from depending on the order in which
  // globals are initialised.
  static const std::vector<ResourceEntry> entries = {
      {"NodePrefab", &ConfigGameManager::NodePrefab},
      {"LightTilePrefab", &ConfigGameManager::LightTilePrefab},
      {"DarkTilePrefab", &ConfigGameManager::DarkTilePrefab},
      {"NoneTilePrefab", &ConfigGameManager::NoneTilePrefab},
      {"TileBorderTop", &ConfigGameManager::TileBorderTop},
      {"TileBorderBottom", &ConfigGameManager::TileBorderBottom},
      {"TileBorderLeft", &ConfigGameManager::TileBorderLeft},
      {"TileBorderRight", &ConfigGameManager::TileBorderRight},
      {"Mask", &ConfigGameManager::Mask},
      {"CollectibleBox", &ConfigGameManager::CollectibleBox},
      {"Waffle1", &ConfigGameManager::Waffle1},
      {"Waffle2", &ConfigGameManager::Waffle2},
      {"Waffle3", &ConfigGameManager::Waffle3},
      {"Cage1", &ConfigGameManager::Cage1},
      {"Cookie1", &ConfigGameManager::Cookie1},
      {"Cookie2", &ConfigGameManager::Cookie2},
      {"Cookie3", &ConfigGameManager::Cookie3},
      {"Cookie4", &ConfigGameManager::Cookie4},
      {"Cookie5", &ConfigGameManager::Cookie5},
      {"Cookie6", &ConfigGameManager::Cookie6},
      {"Cookie1BombBreaker", &ConfigGameManager::Cookie1BombBreaker},
      {"Cookie2BombBreaker", &ConfigGameManager::Cookie2BombBreaker},
      {"Cookie3BombBreaker", &ConfigGameManager::Cookie3BombBreaker},
      {"Cookie4BombBreaker", &ConfigGameManager::Cookie4BombBreaker},
      {"Cookie5BombBreaker", &ConfigGameManager::Cookie5BombBreaker},
      {"Cookie6BombBreaker", &ConfigGameManager::Cookie6BombBreaker},
      {"Cookie1ColumnBreaker", &ConfigGameManager::Cookie1ColumnBreaker},
      {"Cookie2ColumnBreaker", &ConfigGameManager::Cookie2ColumnBreaker},
      {"Cookie3ColumnBreaker", &ConfigGameManager::Cookie3ColumnBreaker},
      {"Cookie4ColumnBreaker", &ConfigGameManager::Cookie4ColumnBreaker},
      {"Cookie5ColumnBreaker", &ConfigGameManager::Cookie5ColumnBreaker},
      {"Cookie6ColumnBreaker", &ConfigGameManager::Cookie6ColumnBreaker},
      {"Cookie1RowBreaker", &ConfigGameManager::Cookie1RowBreaker},
      {"Cookie2RowBreaker", &ConfigGameManager::Cookie2RowBreaker},
      {"Cookie3RowBreaker", &ConfigGameManager::Cookie3RowBreaker},
      {"Cookie4RowBreaker", &ConfigGameManager::Cookie4RowBreaker},
      {"Cookie5RowBreaker", &ConfigGameManager::Cookie5RowBreaker},
      {"Cookie6RowBreaker", &ConfigGameManager::Cookie6RowBreaker},
      {"Cookie1XBreaker", &ConfigGameManager::Cookie1XBreaker},
      {"Cookie2XBreaker", &ConfigGameManager::Cookie2XBreaker},
      {"Cookie3XBreaker", &ConfigGameManager::Cookie3XBreaker},
      {"Cookie4XBreaker", &ConfigGameManager::Cookie4XBreaker},
      {"Cookie5XBreaker", &ConfigGameManager::Cookie5XBreaker},
      {"Cookie6XBreaker", &ConfigGameManager::Cookie6XBreaker},
      {"CookieRainbow", &ConfigGameManager::CookieRainbow},
      {"Marshmallow", &ConfigGameManager::Marshmallow},
      {"Gingerbread1", &ConfigGameManager::Gingerbread1},
      {"Gingerbread2", &ConfigGameManager::Gingerbread2},
      {"Gingerbread3", &ConfigGameManager::Gingerbread3},
      {"Gingerbread4", &ConfigGameManager::Gingerbread4},
      {"Gingerbread5", &ConfigGameManager::Gingerbread5},
      {"Gingerbread6", &ConfigGameManager::Gingerbread6},
      {"GingerbreadGeneric", &ConfigGameManager::GingerbreadGeneric},
      {"Chocolate1", &ConfigGameManager::Chocolate1},
      {"Chocolate2", &ConfigGameManager::Chocolate2},
      {"Chocolate3", &ConfigGameManager::Chocolate3},
      {"Chocolate4", &ConfigGameManager::Chocolate4},
      {"Chocolate5", &ConfigGameManager::Chocolate5},
      {"Chocolate6", &ConfigGameManager::Chocolate6},
      {"RockCandy1", &ConfigGameManager::RockCandy1},
      {"RockCandy2", &ConfigGameManager::RockCandy2},
      {"RockCandy3", &ConfigGameManager::RockCandy3},
      {"RockCandy4", &ConfigGameManager::RockCandy4},
      {"RockCandy5", &ConfigGameManager::RockCandy5},
      {"RockCandy6", &ConfigGameManager::RockCandy6},
      {"RockCandyGeneric", &ConfigGameManager::RockCandyGeneric},
      {"Collectible1", &ConfigGameManager::Collectible1},
      {"Collectible2", &ConfigGameManager::Collectible2},
      {"Collectible3", &ConfigGameManager::Collectible3},
      {"Collectible4", &ConfigGameManager::Collectible4},
      {"Collectible5", &ConfigGameManager::Collectible5},
      {"Collectible6", &ConfigGameManager::Collectible6},
      {"Collectible7", &ConfigGameManager::Collectible7},
      {"Collectible8", &ConfigGameManager::Collectible8},
      {"Collectible9", &ConfigGameManager::Collectible9},
      {"Collectible10", &ConfigGameManager::Collectible10},
      {"Collectible11", &ConfigGameManager::Collectible11},
      {"Collectible12", &ConfigGameManager::Collectible12},
      {"Collectible13", &ConfigGameManager::Collectible13},
      {"Collectible14", &ConfigGameManager::Collectible14},
      {"Collectible15", &ConfigGameManager::Collectible15},
      {"Collectible16", &ConfigGameManager::Collectible16},
      {"Collectible17", &ConfigGameManager::Collectible17},
      {"Collectible18", &ConfigGameManager::Collectible18},
      {"Collectible19", &ConfigGameManager::Collectible19},
      {"Collectible20", &ConfigGameManager::Collectible20},
      {"ColumnRowBreaker", &ConfigGameManager::ColumnRowBreaker},
      {"GenericBombBreaker", &ConfigGameManager::GenericBombBreaker},
      {"GenericXBreaker", &ConfigGameManager::GenericXBreaker},
      {"BlueCookieExplosion", &ConfigGameManager::BlueCookieExplosion},
      {"GreenCookieExplosion", &ConfigGameManager::GreenCookieExplosion},
      {"OrangeCookieExplosion", &ConfigGameManager::OrangeCookieExplosion},
      {"PurpleCookieExplosion", &ConfigGameManager::PurpleCookieExplosion},
      {"RedCookieExplosion", &ConfigGameManager::RedCookieExplosion},
      {"YellowCookieExplosion", &ConfigGameManager::YellowCookieExplosion},
      {"BreakerExplosion1", &ConfigGameManager::BreakerExplosion1},
      {"BreakerExplosion2", &ConfigGameManager::BreakerExplosion2},
      {"BreakerExplosion3", &ConfigGameManager::BreakerExplosion3},
      {"BreakerExplosion4", &ConfigGameManager::BreakerExplosion4},
      {"BreakerExplosion5", &ConfigGameManager::BreakerExplosion5},
      {"BreakerExplosion6", &ConfigGameManager::BreakerExplosion6},
      {"ColRowBreaker1", &ConfigGameManager::ColRowBreaker1},
      {"RainbowExplosion", &ConfigGameManager::RainbowExplosion},
      {"MarshmallowExplosion", &ConfigGameManager::MarshmallowExplosion},
      {"ChocolateExplosion", &ConfigGameManager::ChocolateExplosion},
      {"RingExplosion", &ConfigGameManager::RingExplosion},
      {"BoosterActive", &ConfigGameManager::BoosterActive},
      {"XBreakerAnimation1", &ConfigGameManager::XBreakerAnimation1},
      {"XBreakerAnimation2", &ConfigGameManager::XBreakerAnimation2},
      {"ColumnBreakerAnimation1", &ConfigGameManager::ColumnBreakerAnimation1},
      {"ColumnBreakerAnimation2", &ConfigGameManager::ColumnBreakerAnimation2},
      {"ColumnBreakerAnimation3", &ConfigGameManager::ColumnBreakerAnimation3},
      {"ColumnBreakerAnimation4", &ConfigGameManager::ColumnBreakerAnimation4},
      {"ColumnBreakerAnimation5", &ConfigGameManager::ColumnBreakerAnimation5},
      {"ColumnBreakerAnimation6", &ConfigGameManager::ColumnBreakerAnimation6},
      {"ColumnBreakerAnimation7", &ConfigGameManager::ColumnBreakerAnimation7},
      {"BigColumnBreakerAnimation1", &ConfigGameManager::BigColumnBreakerAnimation1},
      {"BigColumnBreakerAnimation2", &ConfigGameManager::BigColumnBreakerAnimation2},
      {"BigColumnBreakerAnimation3", &ConfigGameManager::BigColumnBreakerAnimation3},
      {"BigColumnBreakerAnimation4", &ConfigGameManager::BigColumnBreakerAnimation4},
      {"BigColumnBreakerAnimation5", &ConfigGameManager::BigColumnBreakerAnimation5},
      {"BigColumnBreakerAnimation6", &ConfigGameManager::BigColumnBreakerAnimation6},
      {"LoadingImage", &ConfigGameManager::LoadingImage},
      {"StarGold", &ConfigGameManager::StarGold},
      {"ProgressGoldStar", &ConfigGameManager::ProgressGoldStar},
      {"Level1Step1", &ConfigGameManager::Level1Step1},
      {"Level1Step2", &ConfigGameManager::Level1Step2},
      {"Level1Step3", &ConfigGameManager::Level1Step3},
      {"Level2Step1", &ConfigGameManager::Level2Step1},
      {"Level2Step2", &ConfigGameManager::Level2Step2},
      {"Level2Step3", &ConfigGameManager::Level2Step3},
      {"Level3Step1", &ConfigGameManager::Level3Step1},
      {"Level3Step2", &ConfigGameManager::Level3Step2},
      {"Level3Step3", &ConfigGameManager::Level3Step3},
      {"Level3Step4", &ConfigGameManager::Level3Step4},
      {"Level3Step5", &ConfigGameManager::Level3Step5},
      {"Level4Step1", &ConfigGameManager::Level4Step1},
      {"Level4Step2", &ConfigGameManager::Level4Step2},
      {"Level4Step3", &ConfigGameManager::Level4Step3},
      {"Level5Step1", &ConfigGameManager::Level5Step1},
      {"Level5Step2", &ConfigGameManager::Level5Step2},
      {"Level6Step1", &ConfigGameManager::Level6Step1},
      {"Level7Step1", &ConfigGameManager::Level7Step1},
      {"Level7Step2", &ConfigGameManager::Level7Step2},
      {"Level9Step1", &ConfigGameManager::Level9Step1},
      {"Level10BeginStep1", &ConfigGameManager::Level10BeginStep1},
      {"Level12Step1", &ConfigGameManager::Level12Step1},
      {"Level12Step2", &ConfigGameManager::Level12Step2},
      {"Level13Step1", &ConfigGameManager::Level13Step1},
      {"Level13Step2", &ConfigGameManager::Level13Step2},
      {"Level15Step1", &ConfigGameManager::Level15Step1},
      {"Level15Step2", &ConfigGameManager::Level15Step2},
      {"Level16Step1", &ConfigGameManager::Level16Step1},
      {"Level18Step1", &ConfigGameManager::Level18Step1},
      {"Level18Step2", &ConfigGameManager::Level18Step2},
      {"Level20BeginStep1", &ConfigGameManager::Level20BeginStep1},
      {"Level23BeginStep1", &ConfigGameManager::Level23BeginStep1},
      {"Level25Step1", &ConfigGameManager::Level25Step1},
      {"Level25Step2", &ConfigGameManager::Level25Step2},
      {"Level31Step1", &ConfigGameManager::Level31Step1},
      {"Level61Step1", &ConfigGameManager::Level61Step1},
      {"Level76Step1", &ConfigGameManager::Level76Step1},
  };
  // Handing out a const reference avoids copying the table on each call; the reference stays valid
  // until static objects are destroyed at exit.
  return entries;
}
