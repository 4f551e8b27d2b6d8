/*
 * Builds the map of one world and keeps it in step with the saved progress. Awake claims the
 * singleton, resolves the handles and sets the world's level range. Start depends on all of that:
 * it binds the buttons, totals the stars, scrolls to the level last chosen and places the avatars.
 * Update then takes up late pictures and toggles the current-level button. Scrolling and avatar
 * placement both find a level through LevelButton, and popups open through the PopupOpener behind
 * a handle.
 */
#include "scenes/MapScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "data/PlayerUserInfor.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "online/ServerGameController.h"
#include "scenes/LineMapCameraController.h"
#include "scenes/MapButtons.h"
#include "ui/NewHelpController.h"
#include "ui/PopupOpener.h"

namespace {

void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}

// How high the avatars stand above their level's button, and how far they bob (world units).
constexpr float kAvatarLift = 0.8f;
constexpr float kBobHeight = 0.2f;

}  // namespace

void MapScene::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "prefAvataCharacter", prefAvataCharacter);
  engine::ReadSetting(s, "arrspriteLevelStatus", arrspriteLevelStatus);
  engine::ReadSetting(s, "arrspriteStarStatus", arrspriteStarStatus);
}

void MapScene::Awake() {
  // The map of the world left behind is still there, destroyed, until the end of the frame that
  // loads the next world: it is no longer a live instance.
  if (instance && instance != this && instance->Object().IsDestroyed()) instance = nullptr;
  // A map that fails to claim the instance leaves its handles unbound. Start and Update check
  // IsInstance for that reason and return early.
  if (!ClaimInstance(false)) return;
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("levelPopup", levelPopup);
  bind("myInforPopup", myInforPopup);
  bind("friendsListPopup", friendsListPopup);
  bind("rankListPopup", rankListPopup);
  bind("shopPopup", shopPopup);
  bind("videoFreeCoinPopup", videoFreeCoinPopup);
  bind("lifePopup", lifePopup);
  bind("dailyRewardsPopup", dailyRewardsPopup);
  bind("settingMapPopup", settingMapPopup);
  bind("luckySpinPopup", luckySpinPopup);
  bind("packagePopup", packagePopup);
  bind("coinText", coinText);
  bind("starText", starText);
  bind("foundTarget", foundTarget);
  bind("levels", levels);
  bind("scrollContent", scrollContent);
  bind("pObjAvataParrent", pObjAvataParrent);
  // The camera is a scene root of its own, not a child of the map's canvas.
  if (std::string camera; engine::ReadSetting(paths_.Settings(), "objMainCamera", camera))
    if (engine::GameObject* o = GetWorld().Find(camera)) objMainCamera = o->Handle();
  const eWorldSelect world = MapWorlds::ShownWorld();
  iMinLevelOfWorld = MapWorlds::FirstLevel(world);
  iMaxLevelOfWorld = MapWorlds::LastLevel(world);
}

void MapScene::BindButtons() {
  struct Entry {
    const char* key;
    void (MapScene::*click)();
    engine::ObjectHandle MapScene::*opener;
  };
  // Each row joins a button's settings key, its click method and the handle of its opener. The
  // handle is read when the loop runs, so Awake must have bound it by then.
  static constexpr Entry kButtons[] = {
      {"coinButton", &MapScene::CoinButtonClick, &MapScene::videoFreeCoinPopup},
      {"lifeButton", &MapScene::LifeButtonClick, &MapScene::lifePopup},
      {"dailyRewardsButton", &MapScene::DailyRewardsButtonClick, &MapScene::dailyRewardsPopup},
      {"settingMapButton", &MapScene::SettingMapButtonClick, &MapScene::settingMapPopup},
      {"luckySpinButton", &MapScene::LuckySpinButtonClick, &MapScene::luckySpinPopup},
      {"packageButton", &MapScene::PackageButtonClick, &MapScene::packagePopup},
      {"myInforButton", &MapScene::OnClickBtn_MyInfor, &MapScene::myInforPopup},
      {"friendsListButton", &MapScene::OnClickBtn_FriendsList, &MapScene::friendsListPopup},
      {"rankListButton", &MapScene::OnClickBtn_RankList, &MapScene::rankListPopup},
  };
  for (const Entry& e : kButtons) {
    engine::GameObject* button = paths_.Find(Object(), e.key).Get();
    if (!button) continue;
    // The screens of the subsystems still to come have no popup template yet: their buttons show
    // where they will be, greyed, and do not press.
    const auto* opener = engine::ComponentOf<PopupOpener>(this->*e.opener);
    if (!opener || opener->popupPrefab.empty()) {
      DisableButton(button);
      continue;
    }
    const auto click = e.click;
    ListenToButton(button, [this, click] { (this->*click)(); });
  }
  // Kept out of the table because it scrolls the map and has no popup opener to check.
  ListenToButton(foundTarget, [this] { FoundTargetButtonClick(0); });
}

void MapScene::Start() {
  if (!IsInstance()) return;
  BindButtons();
  // A friend added by a scanned code stands on the map at once.
  if (ServerGameController* server = engine::Find<ServerGameController>()) {
    // The callback is stored on the server controller, not on this map, so it holds a Ref and does
    // nothing once the map is gone.
    const engine::Ref<MapScene> self(this);
    server->onFriendAddedByQrCode = [self] {
      if (MapScene* map = self.Get()) map->InstanceListFriendsOnMap();
    };
  }
  UpdateCoinAmountLabel();
  // The height comes from the screen's shape at a fixed width of 720: 1080 by 2400 gives 1600. It
  // must be set before CentredContentY is used below. A width of zero keeps the default and avoids
  // a division by zero.
  const engine::Screen& screen = GetWorld().Service<engine::Screen>();
  if (screen.width > 0)
    canvasHeight = static_cast<float>(screen.height) / static_cast<float>(screen.width) * 720.0f;

  if (ConfigGameManager* config = engine::Find<ConfigGameManager>())
    if (config->autoPopup >= 1 && config->autoPopup <= ConfigGameManager::MAX_LEVEL)
      StartSequence(AutoPopup(), "AutoPopup");

  const int active = GameData::GetLevelActive();
  // The total runs from level 1 to the active level, so it covers earlier worlds too and not just
  // the one shown.
  int stars = 0;
  for (int level = 1; level <= std::min(active, ConfigGameManager::MAX_LEVEL); ++level)
    stars += GameData::GetLevelStar(level);
  SetText(starText, std::to_string(stars));

  const int lastClick = engine::Preferences::GetInt(MapWorlds::LAST_CLICK_LEVEL, active);
  // The content moves first and the camera follows from its new position at once, without waiting
  // for the camera's own Update.
  SetContentY(CentredContentY(lastClick));
  if (auto* camera = engine::ComponentOf<LineMapCameraController>(objMainCamera)) camera->CameraPosUpdate();

  // The player's avatar, bobbing over the level last chosen, then the friends'.
  if (engine::GameObject* me = objMeAvatarCharacter.Get()) GetWorld().Destroy(me);
  // A destroyed object can still be there until the end of the frame, so the handle is cleared by
  // hand. If no new avatar can be made, SetMePosition then finds null and logs it.
  objMeAvatarCharacter = {};
  const ClientGameController* client = engine::Find<ClientGameController>();
  const std::string mine = client && client->pMe ? client->pMe->spriteAvata : "";
  if (engine::GameObject* me = CreateAvatar(lastClick, mine)) {
    objMeAvatarCharacter = me->Handle();
    // The bob moves the child "Body" while SetMePosition moves the root, so the avatar can be
    // placed anew without disturbing the tween.
    if (engine::GameObject* body = me->FindChild("Body")) StartSequence(Bob(body->Handle()), "Bob");
  }
  SetMePosition();
  InstanceListFriendsOnMap();
}

namespace {

// Puts `picture` (built-in, downloaded or the social one) on an avatar's face; the template's stays
// without one.
void ShowAvatarPicture(engine::GameObject* avatar, const std::string& picture) {
  if (!avatar || picture.empty()) return;
  // RefreshAvatarPictures comes here again and again with the same name, so the sprite is assigned
  // only when it differs.
  if (engine::GameObject* face = avatar->FindChild("Body/Picture"))
    if (auto* image = face->GetComponent<engine::Image>(); image && image->sprite != picture)
      image->sprite = picture;
}

}  // namespace

// Makes the avatar and sets its picture but leaves the placing to the caller. Returns null when
// the template or the parent is missing, which callers must check.
engine::GameObject* MapScene::CreateAvatar(int level, const std::string& picture) {
  (void)level;
  const engine::Prefab* prefab =
      prefAvataCharacter.empty() ? nullptr : engine::Prefab::Get(prefAvataCharacter);
  engine::GameObject* parent = pObjAvataParrent.Get();
  if (!prefab || !parent) return nullptr;
  engine::GameObject* avatar = prefab->Instantiate(GetWorld(), parent);
  ShowAvatarPicture(avatar, picture);
  return avatar;
}

void MapScene::RefreshAvatarPictures() {
  const ClientGameController* client = engine::Find<ClientGameController>();
  if (!client) return;
  if (client->pMe) ShowAvatarPicture(objMeAvatarCharacter.Get(), client->pMe->spriteAvata);
  // Friends are matched by id because the avatars skip those outside this world. With friends at
  // levels 12, 700 and 30 on a map of 1 to 500, avatar 1 belongs to the third friend in the list,
  // not the second.
  for (std::size_t i = 0; i < arrObjFriendsAvatarCharacter.size() && i < friendAvatarIds.size(); ++i)
    for (const PlayerBasicInfor& friendInfo : client->pList_UserFriends)
      if (friendInfo.iIndex_Id == friendAvatarIds[i])
        ShowAvatarPicture(arrObjFriendsAvatarCharacter[i].Get(), friendInfo.spriteAvata);
}

engine::Sequence MapScene::Bob(engine::ObjectHandle body) {
  engine::GameObject* o = body.Get();
  if (!o) co_return;
  // The bob is a world distance; the body moves in its parent's units.
  const engine::GameObject* parent = o->Parent();
  // Turns the world height into the parent's units: with a parent scale of 0.01, a bob of 0.2
  // becomes 20 local units. A scale of zero or less counts as 1, which keeps the division valid.
  const float scale = parent && parent->LossyScale().y > 0 ? parent->LossyScale().y : 1.0f;
  const engine::Vec3 low = o->LocalPosition();
  const engine::Vec3 high = low + engine::Vec3{0, kBobHeight / scale, 0};
  for (;;) {
    // The avatar may have been destroyed during the wait, so the handle is resolved again before
    // each move and the endless loop ends when it is gone. Each wait lasts as long as its tween,
    // and both end points were fixed before the loop, so the body does not drift.
    if (!(o = body.Get())) co_return;
    GetWorld().Tweens().MoveTo(o, high,
                               {.name = "Bob", .time = 1, .ease = engine::Ease::Linear, .local = true});
    co_await engine::Seconds(1.0);
    if (!(o = body.Get())) co_return;
    GetWorld().Tweens().MoveTo(o, low,
                               {.name = "Bob", .time = 1, .ease = engine::Ease::Linear, .local = true});
    co_await engine::Seconds(1.0);
  }
}

void MapScene::SetMePosition() {
  engine::GameObject* me = objMeAvatarCharacter.Get();
  if (!me) {
    const ClientGameController* client = engine::Find<ClientGameController>();
    const int id = client && client->pMe ? client->pMe->iIndex_Id : 0;
    engine::Log::Warning("===> Warning: objMeAvatarCharacter is null, UserID = " + std::to_string(id));
    return;
  }
  // Read again from the preferences on each call, so the avatar moves to a newly chosen level
  // without being told which one.
  const int level = engine::Preferences::GetInt(MapWorlds::LAST_CLICK_LEVEL, GameData::GetLevelActive());
  if (engine::GameObject* button = LevelButton(level))
    me->SetPosition(button->Position() + engine::Vec3{0, kAvatarLift, 0});
}

// Rebuilds the friends' avatars from nothing, so it can be called again whenever the list changes
// without leaving duplicates.
void MapScene::InstanceListFriendsOnMap() {
  for (engine::ObjectHandle h : arrObjFriendsAvatarCharacter)
    if (engine::GameObject* o = h.Get()) GetWorld().Destroy(o);
  arrObjFriendsAvatarCharacter.clear();
  friendAvatarIds.clear();
  if (const ClientGameController* client = engine::Find<ClientGameController>())
    for (const PlayerBasicInfor& friendInfo : client->pList_UserFriends) {
      // LevelButton takes any level and maps it to a child number, so without this check a friend
      // at level 700 would stand on a button of the world 1 to 500.
      if (friendInfo.iLevelActive < iMinLevelOfWorld || friendInfo.iLevelActive > iMaxLevelOfWorld) continue;
      engine::GameObject* button = LevelButton(friendInfo.iLevelActive);
      engine::GameObject* avatar =
          button ? CreateAvatar(friendInfo.iLevelActive, friendInfo.spriteAvata) : nullptr;
      if (!avatar) continue;
      avatar->SetName("Friend " + std::to_string(friendInfo.iIndex_Id));
      avatar->SetPosition(button->Position() + engine::Vec3{0, kAvatarLift, 0});
      // The handle and the id are added together, because RefreshAvatarPictures relies on both
      // lists having the same order.
      arrObjFriendsAvatarCharacter.push_back(avatar->Handle());
      friendAvatarIds.push_back(friendInfo.iIndex_Id);
    }
  if (engine::GameObject* me = objMeAvatarCharacter.Get()) me->SetAsLastSibling();
}

engine::GameObject* MapScene::LevelButton(int level) const {
  engine::GameObject* container = levels.Get();
  return container ? container->Child(MapWorlds::ButtonIndex(level)) : nullptr;
}

float MapScene::ContentY() const {
  const auto* rect = engine::ComponentOf<engine::RectTransform>(scrollContent);
  return rect ? rect->AnchoredPosition().y : 0;
}

void MapScene::SetContentY(float y) {
  if (auto* rect = engine::ComponentOf<engine::RectTransform>(scrollContent))
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

float MapScene::CentredContentY(int level) const {
  const engine::GameObject* button = LevelButton(level);
  const auto* content = engine::ComponentOf<engine::RectTransform>(scrollContent);
  // Without a button or content the present position is returned, so passing the result to
  // SetContentY moves nothing.
  if (!button || !content) return ContentY();
  float y = canvasHeight * 0.5f - button->LocalPosition().y;
  // Near either end of the path the content stops at its edge instead of showing what lies past
  // it: the first levels sit low on the screen, the last ones high.
  const engine::GameObject* viewport = content->Object().Parent();
  const auto* viewRect = viewport ? viewport->GetComponent<engine::RectTransform>() : nullptr;
  const float view = viewRect ? viewRect->Size().y : canvasHeight;
  // With a view of 1280 and content of 10000 the offset stays between -8720 and 0. A button at
  // 2000 gives 640 - 2000 = -1360 and is centred, while one at 300 gives 340 and is held at 0.
  // Content shorter than the view makes the lower limit 0, so clamp still gets a valid range.
  const float lowest = std::min(0.0f, view - content->Size().y);
  return std::clamp(y, lowest, 0.0f);
}

int MapScene::TargetLevel() const {
  return MapWorlds::LimitToWorld(GameData::GetLevelActive(), MapWorlds::ShownWorld());
}

void MapScene::Update() {
  if (!IsInstance()) return;
  if (++framesSinceAvatarCheck_ >= 20) {
    framesSinceAvatarCheck_ = 0;
    RefreshAvatarPictures();
  }
  // The current-level button shows only while the current level is off screen.
  if (engine::GameObject* found = foundTarget.Get())
    if (const engine::GameObject* target = LevelButton(TargetLevel())) {
      // t is the offset that would centre the button, left unclamped so that b - t tells how far
      // from the centre it really is. At a height of 1280 it counts as on screen while b lies
      // between t - 440 and t + 390.
      const float t = canvasHeight * 0.5f - target->LocalPosition().y;
      const float b = ContentY();
      const bool onScreen = t - canvasHeight * 0.5f + 200 < b && b < t + canvasHeight * 0.5f - 250;
      // Equal values mean the button is in the wrong state, since it should be active exactly when
      // the level is off screen. SetActive is thus called on a change and not every frame.
      if (onScreen == found->ActiveSelf()) {
        found->SetActive(!onScreen);
        if (!onScreen) found->SetLocalScale({1, 1, 1});
      }
    }
}

engine::Sequence MapScene::AutoPopup() {
  co_await engine::Seconds(0.5);
  ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) co_return;
  if (LevelLoader* loader = engine::Find<LevelLoader>()) {
    loader->level = config->autoPopup;
    loader->LoadLevel();
  }
  // Zero fails the range check in Start, so the next map opens without this popup.
  config->autoPopup = 0;
  ShowLevelPopupFromLevelUI();
  co_await engine::Seconds(0.5);
  if (NewHelpController* help = NewHelpController::instance) help->ShowOnMap();
}

void MapScene::ShowLevelPopupFromLevelUI() {
  if (auto* opener = engine::ComponentOf<PopupOpener>(levelPopup)) opener->OpenPopup();
}

// Nothing in Update watches the balance, so code that changes the coins while the map is open has
// to call this.
void MapScene::UpdateCoinAmountLabel() {
  SetText(coinText, std::to_string(GameData::GetPlayerCoin()));
}

void MapScene::ButtonClickAudio() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

void MapScene::FoundTargetButtonClick(int) {
  ButtonClickAudio();
  const engine::GameObject* target = LevelButton(TargetLevel());
  if (!target) return;
  const float t = std::min(0.0f, canvasHeight * 0.5f - target->LocalPosition().y);
  // A second press during a scroll replaces the running one; otherwise two sequences would set the
  // content's position in turn.
  StopSequence("ScrollToCurrentLevel");
  StartSequence(ScrollToCurrentLevel(t), "ScrollToCurrentLevel");
}

engine::Sequence MapScene::ScrollToCurrentLevel(float targetY) {
  const float start = ContentY();
  // The scroll view's own glide would fight the steps.
  const engine::GameObject* content = scrollContent.Get();
  const engine::ObjectHandle view =
      content && content->Parent() ? content->Parent()->Handle() : engine::ObjectHandle{};
  if (auto* scroll = engine::ComponentOf<engine::ScrollRect>(view)) scroll->StopMovement();
  const float s = 0.02f;  // one fixed step
  // t grows from 0.02 towards 1, about fifty steps, so a way of 1000 units is covered 20 at a
  // time. Adding 0.02 repeatedly is not exact in a float, which is why the last line sets the
  // target itself.
  float t = s;
  for (;;) {
    co_await engine::FixedStep();
    if (t > 1) break;
    if (auto* scroll = engine::ComponentOf<engine::ScrollRect>(view)) scroll->StopMovement();
    SetContentY(start + (targetY - start) * t);
    t += s;
  }
  SetContentY(targetY);
}

// cloneName has to match the name of the opened copy exactly, or repeated presses would stack
// popups. The click sounds even when the popup is already open.
void MapScene::OpenOnce(engine::ObjectHandle opener, const char* cloneName) {
  ButtonClickAudio();
  if (GetWorld().Find(cloneName)) return;
  if (auto* o = engine::ComponentOf<PopupOpener>(opener)) o->OpenPopup();
}

void MapScene::CoinButtonClick() {
  OpenOnce(videoFreeCoinPopup, "FreeCoinByVideo(Clone)");
}
void MapScene::LifeButtonClick() {
  // Returns before OpenOnce, so while the coin popup is open this press makes no sound either.
  if (GetWorld().Find("FreeCoinByVideo(Clone)")) return;
  OpenOnce(lifePopup, "LifePopup(Clone)");
}
void MapScene::DailyRewardsButtonClick() {
  OpenOnce(dailyRewardsPopup, "DailyRewardsPopup(Clone)");
}
void MapScene::SettingMapButtonClick() {
  OpenOnce(settingMapPopup, "SettingMapPopup(Clone)");
}
void MapScene::LuckySpinButtonClick() {
  OpenOnce(luckySpinPopup, "LuckySpinPopup(Clone)");
}
void MapScene::PackageButtonClick() {
  OpenOnce(packagePopup, "PackagePopup(Clone)");
}
void MapScene::OnClickBtn_MyInfor() {
  OpenOnce(myInforPopup, "MyInfor(Clone)");
}
void MapScene::OnClickBtn_FriendsList() {
  OpenOnce(friendsListPopup, "FriendsList(Clone)");
}
void MapScene::OnClickBtn_RankList() {
  OpenOnce(rankListPopup, "RankList(Clone)");
}
