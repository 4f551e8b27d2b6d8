#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/Singleton.h"
#include "scenes/MapWorlds.h"

class PopupOpener;
namespace engine {
class GameObject;
}

// The world map of one world: the scroll content with the path and the world's 500 level buttons,
// the coin and star totals, the player's avatar at the level last chosen and the friends' at
// theirs, the button back to the current level, and the buttons of the other screens' popups.
// It lives on the map's canvas object, named "MapScene", whose children it names by path in its
// settings; the level buttons find it by that name.
class MapScene : public engine::Singleton<MapScene> {
 public:
  engine::ObjectHandle levelPopup, myInforPopup, friendsListPopup, rankListPopup, shopPopup,
      videoFreeCoinPopup, lifePopup, dailyRewardsPopup, settingMapPopup, luckySpinPopup, packagePopup;
  engine::ObjectHandle coinText, starText, foundTarget, levels, scrollContent, objMainCamera,
      pObjAvataParrent;
  std::string prefAvataCharacter;  // avatar template
  engine::ObjectHandle objMeAvatarCharacter;
  std::vector<engine::ObjectHandle> arrObjFriendsAvatarCharacter;
  // The player id of each of those, in the same order.
  std::vector<std::int32_t> friendAvatarIds;
  float canvasHeight = 1280;  // the canvas height in units of a 720-wide canvas
  int iMinLevelOfWorld = 1, iMaxLevelOfWorld = 500;
  // [0] opened, [1] current, [2] locked; [0] earned star, [1] empty star.
  std::vector<std::string> arrspriteLevelStatus{"Sprites/Map/level_opened", "Sprites/Map/level_current",
                                                "Sprites/Map/level_locked"};
  std::vector<std::string> arrspriteStarStatus{"Sprites/Map/star_earned", "Sprites/Map/star_empty"};

  void UpdateCoinAmountLabel();
  void SetMePosition();
  void ShowLevelPopupFromLevelUI();
  void InstanceListFriendsOnMap();
  void FoundTargetButtonClick(int unused = 0);
  void CoinButtonClick();
  void LifeButtonClick();
  void DailyRewardsButtonClick();
  void SettingMapButtonClick();
  void LuckySpinButtonClick();
  void PackageButtonClick();
  void OnClickBtn_MyInfor();
  void OnClickBtn_FriendsList();
  void OnClickBtn_RankList();
  void ButtonClickAudio();

  // The button of a level of the shown world (any level maps to its child number), or null.
  engine::GameObject* LevelButton(int level) const;
  // The content offset that puts `level`'s button in the middle of the screen.
  float CentredContentY(int level) const;
  // The level the current-level button scrolls to: the active level, limited to the shown world.
  int TargetLevel() const;
  // The scroll content's vertical position.
  float ContentY() const;
  void SetContentY(float y);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Sequence AutoPopup();
  engine::Sequence ScrollToCurrentLevel(float targetY);
  engine::Sequence Bob(engine::ObjectHandle body);
  engine::GameObject* CreateAvatar(int level, const std::string& picture);
  // Pictures land from the network after the map has opened (the player's social picture, the
  // friends'): the avatars on the map take them up, checked every few frames.
  void RefreshAvatarPictures();
  int framesSinceAvatarCheck_ = 0;
  void BindButtons();
  // Opens a popup through an opener unless an open copy of it (by object name) exists.
  void OpenOnce(engine::ObjectHandle opener, const char* cloneName);
  engine::ChildPaths paths_;
};
