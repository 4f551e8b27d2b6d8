/*
 * Pays the player for watching adverts: coins in one popup, hints in another. A button asks the
 * advert manager for an advert; the two video offers pass their callbacks along, while the
 * full-screen advert pays through a subscription held from OnEnable to OnDisable. Coin rewards
 * meet in the static Credit, which saves the balance before it tells listeners, labels, sound and
 * analytics. The advert callbacks hold object handles instead of `this`, because a popup may be
 * gone when its advert ends and the reward is still due.
 */
#include "economy/FreeCoins.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "scenes/MapButtons.h"
#include "scenes/MapScene.h"
#include "ui/PopupOpener.h"

namespace {

constexpr const char* kPopupTemplate = "Prefabs/Economy/FreeCoinByVideo";

void SetText(engine::ObjectHandle h, const std::string& value) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = value;
}
void SetActive(engine::ObjectHandle h, bool active) {
  if (engine::GameObject* o = h.Get()) o->SetActive(active);
}

// A capture-free lambda rather than a free function: clang 14 cannot assemble the sanitisers'
// function-type check on a free coroutine, whose resume part lands in another section.
engine::Sequence CoinSoundNextFrame() {
  return []() -> engine::Sequence {
    // The audio manager is looked up after the wait, so no pointer to it is held from one frame to
    // the next.
    co_await engine::NextFrame();
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
  }();
}

}  // namespace

engine::GameObject* OpenFreeCoinsPopup() {
  return OpenPopupOnce(kPopupTemplate);
}

// Only keeps the child paths; Awake turns them into handles, so the handles must not be used
// before it has run.
void VideoFreeCoinController::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
}

void VideoFreeCoinController::Awake() {
  for (auto [key, handle] : std::initializer_list<std::pair<const char*, engine::ObjectHandle*>>{
           {"txNotif", &txNotif},
           {"pObjPack_MainAds", &pObjPack_MainAds},
           {"pObjPack_MainAds_Full", &pObjPack_MainAds_Full},
           {"pObjPack_AltAds", &pObjPack_AltAds},
           {"closeButton", &closeButton},
           {"txEmpty", &txEmpty}})
    paths_.Bind(Object(), key, *handle);
  // A pack's click target is its child named "Button", or the pack itself when it has no such
  // child; an unresolved pack gives null.
  auto button = [](engine::ObjectHandle pack) {
    engine::GameObject* o = pack.Get();
    engine::GameObject* b = o ? o->FindChild("Button") : nullptr;
    return b ? b : o;
  };
  ListenToButton(button(pObjPack_MainAds), [this] { OnClickBtn_ShowMainVideoAds(); });
  ListenToButton(button(pObjPack_MainAds_Full), [this] { OnClickBtn_ShowMainVideoAdsFull(); });
  ListenToButton(button(pObjPack_AltAds), [this] { OnClickBtn_ShowAltVideoAds(); });
  ListenToButton(closeButton, [this] {
    PlaySoundClick();
    ClosePopupObject(&Object());
  });
  SetActive(txNotif, false);
}

void VideoFreeCoinController::Start() {
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  // Without a config the labels keep the template's text. With one, a mainVideoCoin of 20 makes
  // the first label "+20"; a pack without an "Amount" child is skipped.
  if (config) {
    for (auto [pack, amount] : {std::pair{pObjPack_MainAds, config->mainVideoCoin},
                                std::pair{pObjPack_MainAds_Full, config->mainFullVideoCoin},
                                std::pair{pObjPack_AltAds, config->altVideoCoin}}) {
      engine::GameObject* o = pack.Get();
      if (engine::GameObject* label = o ? o->FindChild("Amount") : nullptr)
        if (auto* t = label->GetComponent<engine::Text>()) t->text = "+" + std::to_string(amount);
    }
  }
  RefreshOffers();
}

// Without an advert manager all three checks come out false, so the packs are hidden and only
// txEmpty is shown.
void VideoFreeCoinController::RefreshOffers() {
  const ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  const bool main = ads && ads->CheckMain_RewardAvailable();
  const bool full = ads && ads->CheckMainFull_Available();
  const bool alt = ads && ads->CheckAlt_RewardAvailable();
  SetActive(pObjPack_MainAds, main);
  SetActive(pObjPack_MainAds_Full, full);
  SetActive(pObjPack_AltAds, alt);
  // Rather than an empty frame, say why there is nothing to watch.
  SetActive(txEmpty, !main && !full && !alt);
}

void VideoFreeCoinController::OnEnable() {
  ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  // Zero in closedSubscription_ means no subscription. The check keeps a second enable from
  // subscribing again, which would pay twice for one closed advert.
  if (!ads || closedSubscription_) return;
  const engine::ObjectHandle self = Object().Handle();
  // This is the only place the full-screen offer is paid: the advert's close leads to Credit, with
  // the amount read from the config at that moment.
  closedSubscription_ = ads->SubscribeInterstitialClosed([self] {
    const ConfigGameManager* config = engine::Find<ConfigGameManager>();
    Credit(self, config ? config->mainFullVideoCoin : 0, kTagMainFull, true);
  });
}

void VideoFreeCoinController::OnDisable() {
  if (ConfigAdsManager* ads = engine::Find<ConfigAdsManager>(); ads && closedSubscription_)
    ads->UnsubscribeInterstitialClosed(closedSubscription_);
  // Back to zero, so that the next OnEnable subscribes again.
  closedSubscription_ = 0;
}

// Shared by both video offers; `altNetwork` selects the advert call, the amount and the analytics
// tag together, so the three must stay matched. Coins are paid only from `finished`.
void VideoFreeCoinController::WatchVideo(bool altNetwork) {
  PlaySoundClick();
  ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  if (!ads) return;
  const engine::ObjectHandle self = Object().Handle();
  // Goes straight to the static Credit without checking for the popup, so a video that ends after
  // the popup has closed still pays.
  auto finished = [self, altNetwork] {
    const ConfigGameManager* config = engine::Find<ConfigGameManager>();
    const int amount = !config ? 0 : altNetwork ? config->altVideoCoin : config->mainVideoCoin;
    // The second network's callback comes on a frame of its own; the main network's sound waits one.
    Credit(self, amount, altNetwork ? kTagAltVideo : kTagMainVideo, !altNetwork);
  };
  // A skipped video changes no balance; with the popup gone there is nothing left to do.
  auto skipped = [self] {
    if (auto* me = engine::ComponentOf<VideoFreeCoinController>(self))
      me->ShowMessage("Video was skipped.\n You lose your Reward!");
  };
  if (altNetwork)
    ads->ShowAltVideoAds(finished, skipped);
  else
    ads->ShowRewardVideoAds(finished, skipped);
}

void VideoFreeCoinController::OnClickBtn_ShowMainVideoAds() {
  WatchVideo(false);
}

void VideoFreeCoinController::OnClickBtn_ShowAltVideoAds() {
  WatchVideo(true);
}

// Passes no callbacks, unlike WatchVideo: the payment arrives through the subscription made in
// OnEnable.
void VideoFreeCoinController::OnClickBtn_ShowMainVideoAdsFull() {
  PlaySoundClick();
  if (ConfigAdsManager* ads = engine::Find<ConfigAdsManager>())
    ads->ShowInterstitialAds(ShowAdsMenu::FreeCoin);
}

// Static, so that it works without a living popup: `popup` is resolved anew at each use and only
// the message and the offers depend on it. The coins, listeners, map label, sound and analytics go
// ahead either way.
void VideoFreeCoinController::Credit(engine::ObjectHandle popup, int amount, const char* tag,
                                     bool soundNextFrame) {
  // Saved first, because the listeners, the map label and the analytics line below run after it
  // and may read the new balance.
  GameData::SavePlayerCoin(GameData::GetPlayerCoin() + amount);
  // Walks a copy of the list, so a listener that adds or removes listeners during the call does
  // not upset the loop.
  for (auto& f : std::vector(OnAddCoin)) f(amount);
  if (MapScene* map = MapScene::instance) map->UpdateCoinAmountLabel();
  if (auto* me = engine::ComponentOf<VideoFreeCoinController>(popup))
    me->ShowMessage("Successful get reward, +" + std::to_string(amount) + " Coin!");
  if (!soundNextFrame) {
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
  } else if (ConfigAdsManager* ads = engine::Find<ConfigAdsManager>()) {
    // Runs on the advert manager, not on the popup, so the sound does not depend on the popup
    // staying open.
    ads->StartSequence(CoinSoundNextFrame());
  }
  const int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
  const std::string placement = std::string("WATCHADSFREECOIN_") + tag;
  // The balance in the label already includes the reward. With 130 coins, a reward of 20 on level
  // 12 for MAINVIDEO gives "WATCHADSFREECOIN_MAINVIDEO:CurLevel_12:CurCoin_150:AddAmount_20". The
  // level is 0 when no level loader exists.
  if (Analytics* a = engine::Find<Analytics>())
    a->AdEvent("RewardReceived", "Video", placement,
               placement + ":CurLevel_" + std::to_string(level) + ":CurCoin_" +
                   std::to_string(GameData::GetPlayerCoin()) + ":AddAmount_" + std::to_string(amount));
  engine::Log::Info("free coins: +" + std::to_string(amount) + " (" + tag + ")");
  // The offers follow what is ready now: the advert just shown is being replaced.
  if (auto* me = engine::ComponentOf<VideoFreeCoinController>(popup)) me->RefreshOffers();
}

void VideoFreeCoinController::ShowMessage(const std::string& text) {
  SetText(txNotif, text);
  SetActive(txNotif, true);
  StartSequence(ClearMessageLater());
}

engine::Sequence VideoFreeCoinController::ClearMessageLater() {
  co_await engine::Seconds(3.5);
  SetText(txNotif, "");
  SetActive(txNotif, false);
}

void VideoFreeCoinController::PlaySoundClick() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
}

void RequestHintController::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "strNotif1", strNotif1);
  engine::ReadSetting(s, "strNotif3", strNotif3);
  engine::ReadSetting(s, "strNotif4", strNotif4);
}

void RequestHintController::Awake() {
  paths_.Bind(Object(), "objBtnNo", objBtnNo);
  paths_.Bind(Object(), "objBtnYes", objBtnYes);
  paths_.Bind(Object(), "objBtnClose", objBtnClose);
  paths_.Bind(Object(), "txNotif", txNotif);
  ListenToButton(objBtnYes, [this] { OnClickBtn_ShowAltVideoAds(); });
  // No and Close do the same; No is offered with the question, Close with the outcome.
  ListenToButton(objBtnNo, [this] { OnClickBtn_Close(); });
  ListenToButton(objBtnClose, [this] { OnClickBtn_Close(); });
  // The play scene holds the popup open so that it wakes; it hands itself to the board as the
  // board's hint-request group and hides until the board shows it.
  if (Board* board = GetWorld().FindComponent<Board>()) {
    board->hints.objHintGroup = Object().Handle();
    Object().SetActive(false);
  }
}

// Brings back the question at every showing, undoing the text and buttons that Outcome left from
// the last one.
void RequestHintController::OnEnable() {
  SetText(txNotif, strNotif1);
  SetActive(objBtnNo, true);
  SetActive(objBtnYes, true);
  SetActive(objBtnClose, false);
}

void RequestHintController::OnClickBtn_ShowAltVideoAds() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  ConfigAdsManager* ads = engine::Find<ConfigAdsManager>();
  if (!ads) return;
  const engine::ObjectHandle self = Object().Handle();
  // If the popup is gone when the video finishes, the hints go directly to the board of the world
  // that is current by then. A skip without a popup has no effect.
  ads->ShowAltVideoAds(
      [self] {
        if (auto* me = engine::ComponentOf<RequestHintController>(self))
          me->Outcome(true);
        else if (Board* board = engine::World::Current().FindComponent<Board>())
          board->SetRewardHintTime();
      },
      [self] {
        if (auto* me = engine::ComponentOf<RequestHintController>(self)) me->Outcome(false);
      });
}

// Ends the question either way: Yes and No disappear and only Close remains, so another video can
// be asked for only after the popup is shown again.
void RequestHintController::Outcome(bool finished) {
  if (finished) {
    if (engine::GameObject* b = GetWorld().Find("Board"))
      if (auto* board = b->GetComponent<Board>()) board->SetRewardHintTime();
    SetText(txNotif, strNotif4);
  } else {
    SetText(txNotif, strNotif3);
  }
  SetActive(objBtnNo, false);
  SetActive(objBtnYes, false);
  SetActive(objBtnClose, true);
}

void RequestHintController::OnClickBtn_Close() {
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  // Hidden, not destroyed: the board keeps this object's handle as its hint group and shows the
  // same object again.
  Object().SetActive(false);
}
