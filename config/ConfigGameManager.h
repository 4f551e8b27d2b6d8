#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"

// The game-wide configuration: tuning values of the board, prices and rewards of the economy,
// switches of the rate prompt, file and form-field names, and the registry of resource paths.
// One instance lives in the start-up scene and survives every scene load. Fields marked "scene"
// below are tuning data read from that scene; the others start at their defaults and are
// changed during play by the code that owns them (popups, board, remote configuration).
class ConfigGameManager : public engine::Singleton<ConfigGameManager> {
 public:
  static constexpr int MAX_LEVEL = 3000;
  static constexpr std::string_view WORLD_1 = "2.MapScene_World1";
  static constexpr std::string_view WORLD_2 = "2.MapScene_World2";
  static constexpr std::string_view WORLD_3 = "2.MapScene_World3";
  static constexpr std::string_view WORLD_4 = "2.MapScene_World4";
  static constexpr std::string_view WORLD_5 = "2.MapScene_World5";
  static constexpr std::string_view WORLD_6 = "2.MapScene_World6";

  bool bIsDebugModel = false;  // scene: the play scene's test variant is played instead
  // Taps on the home screen's hidden area that do nothing; the next opens the developer screen.
  int iInfoTapThreshold = 7;      // scene
  std::string strAppVersion_AND;  // scene
  std::string strAppName;         // scene

  // Rate prompt; the remote configuration may override these four at start-up.
  bool bMapScene_Show_MenuRate = true;
  int iMapScene_Show_Model = 1;
  int iMapScene_ShowRate_TimeNumber = 8;
  int iMinLevel_ShowRate = 10;
  int m_iNumLevelPlayed = 0;

  // Board timing in seconds (scene).
  float swapTime = 0;
  float destroyTime = 0;
  float dropTime = 0;  // per cell of fall
  float changingTime = 0;

  // Score and rewards (scene).
  int scoreItem = 0;
  int finishedScoreItem = 0;
  int bonus3Star = 0;

  // Booster packs and prices in coins (scene).
  int package1Amount = 0;
  int package2Amount = 0;
  int beginFiveMovesLevel = 0;
  int beginRainbowLevel = 0;
  int beginBombBreakerLevel = 0;
  int beginFiveMovesCost1 = 0;
  int beginFiveMovesCost2 = 0;
  int beginRainbowCost1 = 0;
  int beginRainbowCost2 = 0;
  int beginBombBreakerCost1 = 0;
  int beginBombBreakerCost2 = 0;
  int singleBreakerCost1 = 0;
  int singleBreakerCost2 = 0;
  int rowBreakerCost1 = 0;
  int rowBreakerCost2 = 0;
  int columnBreakerCost1 = 0;
  int columnBreakerCost2 = 0;
  int rainbowBreakerCost1 = 0;
  int rainbowBreakerCost2 = 0;
  int ovenBreakerCost1 = 0;
  int ovenBreakerCost2 = 0;
  int keepPlayingCost = 0;  // scene
  // What each further continue in one play of a level costs more than the one before (scene).
  int keepPlayingCostRise = 0;
  int skipLevelCost = 0;  // scene
  int plusMoves = 5;

  bool showHint = false;  // scene

  // Coin packs of the shop (scene): displayed price in dollars and coins credited.
  float product1Price = 0;
  float product2Price = 0;
  float product3Price = 0;
  float product4Price = 0;
  float product5Price = 0;
  float product6Price = 0;
  int product1Coin = 0;
  int product2Coin = 0;
  int product3Coin = 0;
  int product4Coin = 0;
  int product5Coin = 0;
  int product6Coin = 0;

  // State shared between scenes during one run.
  int autoPopup = 0;  // level whose popup the map opens on arrival; 0 = none
  bool beginFiveMoves = false;
  bool beginRainbow = false;
  bool beginBombBreaker = false;
  bool touchIsSwallowed = false;
  bool bIsCheckOpenGameCount = false;

  bool checkSwap = false;     // scene
  int socialLoginCoin = 0;    // scene
  int encouragingPopup = 0;   // scene: cascades in one move before praise may show
  int mainVideoCoin = 0;      // scene
  int altVideoCoin = 0;       // scene
  int mainFullVideoCoin = 0;  // scene

  // Online services (scene): base addresses, each ending in "/" (the game server also publishes
  // the version document and the app list), the store page of an app, the studio's text inside
  // the key code, and the HTTP client's limits: seconds a whole request may take and transfers
  // open at once.
  std::string strServerURL = "http://127.0.0.1:8080/";
  std::string strScoreServerURL = "http://127.0.0.1:8080/";
  std::string strSocialServerURL = "http://127.0.0.1:8080/";
  std::string strStorePageURL = "https://store.tellimoor.example/apps";
  std::string strKeycodeText = "tellimoor-online-2020";
  float fHttpTimeout = 10;
  int iHttpMaxInFlight = 8;

  // Form field names of the game-server requests.
  std::string strField_KEYCODE = "keycode";
  std::string strField_INDEX_ID = "index_id";
  std::string strField_IMEI_ID = "imei_id";
  std::string strField_FRIEND_INDEX_ID = "friend_index_id";
  std::string strField_LIST_FRIEND_INDEX_ID = "list_friend_index_id";
  std::string strField_ID_FB = "id_fb";
  std::string strField_NAME = "name";
  std::string strField_LEVEL = "level";
  std::string strField_LEVEL_ACTIVE = "level_active";
  std::string strField_SCORE = "score";
  std::string strField_STAR = "star";
  std::string strField_COIN = "coin";
  std::string strField_INDEX_ICON = "index_icon";
  std::string strField_JSON_LEVELS = "json_levels";
  std::string strField_BOOSTER_VALUE = "booster_value";

  // Profile files.
  std::string strXML_UserData = "UserData.xml";
  std::string strXML_UserLevelsScore = "UserLevelsScore.xml";
  std::string strXML_DeviceSetting = "DeviceSetting.xml";
  std::string strXML_PathToSave = "QVSDataGame";
  std::string strXML_PathToRead = "Xmls/Data_xml";
  bool bIsEncryp = true;

  // Replaced by the real screen size when the camera fitting starts.
  float m_fScreenWidth = 800;
  float m_fScreenHeight = 1280;

  void Awake() override;
  // Reads the scene values, each under its field name. A wrong-typed or negative value is logged
  // and the current value kept; scene values the settings leave out are named in one warning.
  void Configure(const nlohmann::json& settings) override;

  // Resource registry: paths relative to the resource folder, without extension. The tile border
  // functions return folders; the caller appends the border piece's name.
  static std::string Cake(std::string_view name);
  // Every fixed entry by name (all but Cake), for the checks that the files exist and for tools.
  struct ResourceEntry {
    const char* name;
    std::string (*path)();
  };
  static const std::vector<ResourceEntry>& ResourceRegistry();
  // Board and layers.
  static std::string NodePrefab();
  static std::string LightTilePrefab();
  static std::string DarkTilePrefab();
  static std::string NoneTilePrefab();
  static std::string TileBorderTop();
  static std::string TileBorderBottom();
  static std::string TileBorderLeft();
  static std::string TileBorderRight();
  static std::string Mask();
  static std::string CollectibleBox();
  static std::string Waffle1();
  static std::string Waffle2();
  static std::string Waffle3();
  static std::string Cage1();
  // Cookie pieces.
  static std::string Cookie1();
  static std::string Cookie2();
  static std::string Cookie3();
  static std::string Cookie4();
  static std::string Cookie5();
  static std::string Cookie6();
  static std::string Cookie1BombBreaker();
  static std::string Cookie2BombBreaker();
  static std::string Cookie3BombBreaker();
  static std::string Cookie4BombBreaker();
  static std::string Cookie5BombBreaker();
  static std::string Cookie6BombBreaker();
  static std::string Cookie1ColumnBreaker();
  static std::string Cookie2ColumnBreaker();
  static std::string Cookie3ColumnBreaker();
  static std::string Cookie4ColumnBreaker();
  static std::string Cookie5ColumnBreaker();
  static std::string Cookie6ColumnBreaker();
  static std::string Cookie1RowBreaker();
  static std::string Cookie2RowBreaker();
  static std::string Cookie3RowBreaker();
  static std::string Cookie4RowBreaker();
  static std::string Cookie5RowBreaker();
  static std::string Cookie6RowBreaker();
  static std::string Cookie1XBreaker();
  static std::string Cookie2XBreaker();
  static std::string Cookie3XBreaker();
  static std::string Cookie4XBreaker();
  static std::string Cookie5XBreaker();
  static std::string Cookie6XBreaker();
  static std::string CookieRainbow();
  // Obstacles, collectibles and target icons.
  static std::string Marshmallow();
  static std::string Gingerbread1();
  static std::string Gingerbread2();
  static std::string Gingerbread3();
  static std::string Gingerbread4();
  static std::string Gingerbread5();
  static std::string Gingerbread6();
  static std::string GingerbreadGeneric();
  static std::string Chocolate1();
  static std::string Chocolate2();
  static std::string Chocolate3();
  static std::string Chocolate4();
  static std::string Chocolate5();
  static std::string Chocolate6();
  static std::string RockCandy1();
  static std::string RockCandy2();
  static std::string RockCandy3();
  static std::string RockCandy4();
  static std::string RockCandy5();
  static std::string RockCandy6();
  static std::string RockCandyGeneric();
  static std::string Collectible1();
  static std::string Collectible2();
  static std::string Collectible3();
  static std::string Collectible4();
  static std::string Collectible5();
  static std::string Collectible6();
  static std::string Collectible7();
  static std::string Collectible8();
  static std::string Collectible9();
  static std::string Collectible10();
  static std::string Collectible11();
  static std::string Collectible12();
  static std::string Collectible13();
  static std::string Collectible14();
  static std::string Collectible15();
  static std::string Collectible16();
  static std::string Collectible17();
  static std::string Collectible18();
  static std::string Collectible19();
  static std::string Collectible20();
  static std::string ColumnRowBreaker();
  static std::string GenericBombBreaker();
  static std::string GenericXBreaker();
  // Effects.
  static std::string BlueCookieExplosion();
  static std::string GreenCookieExplosion();
  static std::string OrangeCookieExplosion();
  static std::string PurpleCookieExplosion();
  static std::string RedCookieExplosion();
  static std::string YellowCookieExplosion();
  static std::string BreakerExplosion1();
  static std::string BreakerExplosion2();
  static std::string BreakerExplosion3();
  static std::string BreakerExplosion4();
  static std::string BreakerExplosion5();
  static std::string BreakerExplosion6();
  static std::string ColRowBreaker1();
  static std::string RainbowExplosion();
  static std::string MarshmallowExplosion();
  static std::string ChocolateExplosion();
  static std::string RingExplosion();
  static std::string BoosterActive();
  static std::string XBreakerAnimation1();
  static std::string XBreakerAnimation2();
  static std::string ColumnBreakerAnimation1();
  static std::string ColumnBreakerAnimation2();
  static std::string ColumnBreakerAnimation3();
  static std::string ColumnBreakerAnimation4();
  static std::string ColumnBreakerAnimation5();
  static std::string ColumnBreakerAnimation6();
  static std::string ColumnBreakerAnimation7();
  static std::string BigColumnBreakerAnimation1();
  static std::string BigColumnBreakerAnimation2();
  static std::string BigColumnBreakerAnimation3();
  static std::string BigColumnBreakerAnimation4();
  static std::string BigColumnBreakerAnimation5();
  static std::string BigColumnBreakerAnimation6();
  // Interface.
  static std::string LoadingImage();
  static std::string StarGold();
  static std::string ProgressGoldStar();
  // Tutorial panels.
  static std::string Level1Step1();
  static std::string Level1Step2();
  static std::string Level1Step3();
  static std::string Level2Step1();
  static std::string Level2Step2();
  static std::string Level2Step3();
  static std::string Level3Step1();
  static std::string Level3Step2();
  static std::string Level3Step3();
  static std::string Level3Step4();
  static std::string Level3Step5();
  static std::string Level4Step1();
  static std::string Level4Step2();
  static std::string Level4Step3();
  static std::string Level5Step1();
  static std::string Level5Step2();
  static std::string Level6Step1();
  static std::string Level7Step1();
  static std::string Level7Step2();
  static std::string Level9Step1();
  static std::string Level10BeginStep1();
  static std::string Level12Step1();
  static std::string Level12Step2();
  static std::string Level13Step1();
  static std::string Level13Step2();
  static std::string Level15Step1();
  static std::string Level15Step2();
  static std::string Level16Step1();
  static std::string Level18Step1();
  static std::string Level18Step2();
  static std::string Level20BeginStep1();
  static std::string Level23BeginStep1();
  static std::string Level25Step1();
  static std::string Level25Step2();
  static std::string Level31Step1();
  static std::string Level61Step1();
  static std::string Level76Step1();
};
