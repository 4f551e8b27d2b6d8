#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "economy/ads/AdNetwork.h"
#include "economy/ads/Promotions.h"
#include "engine/core/Handle.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

// Our own advert network: it advertises the maker's other games (Promotions) with pictures of our
// own, drawn on a canvas above everything else. A banner along the top or bottom edge; a
// full-screen advert whose close button comes after a short delay; a rewarded video, a
// full-screen clip of a few seconds with a countdown and a skip button, whose reward comes when
// the countdown ends. Tapping the picture goes to the game's store page. A load takes a moment
// and fails in offline mode or when its setting says so, as a real network's does without fill.
class HouseAdNetwork : public AdNetwork {
 public:
  struct Settings {
    float loadSeconds = 5.0f;  // a cold network takes a while: the first home screen finds nothing ready
    float clipSeconds = 5.0f;
    float closeDelaySeconds = 2.0f;  // full-screen advert
    bool loadFails = false;
  };
  // What the next advert shown by any house network does without waiting for a player: watched to
  // its end, skipped, or failing to show. The headless runner's scripts set it.
  enum class Scripted { Finish, Skip, Fail };
  static void ScriptNextOutcome(Scripted outcome);
  static void ClearScript();

  HouseAdNetwork(engine::World& world, std::string name, std::vector<AdFormat> formats, Settings settings);
  ~HouseAdNetwork() override;

  std::string Name() const override { return name_; }
  bool Supports(AdFormat format) const override;
  void Load(AdFormat format) override;
  bool IsLoaded(AdFormat format) const override;
  bool Show(AdFormat format) override;
  void SetBannerVisible(bool visible) override;
  void SetBannerPlacement(BannerPosition position, BannerSize size) override;
  void Abandon() override;
  void Tick(float seconds) override;

  Settings& GetSettings() { return settings_; }
  // The full-screen view on screen, or null.
  engine::GameObject* View() const;

 private:
  struct Slot {
    bool loading = false;
    bool loaded = false;
    float wait = 0;
    PromotedGame game;
  };
  engine::GameObject* Canvas();
  engine::GameObject* MakeView(const char* prefab, const PromotedGame& game);
  void CloseView(bool notifyClosed);
  void Press(const std::string& what);
  PromotedGame NextGame();

  engine::World& world_;
  std::string name_;
  std::vector<AdFormat> formats_;
  Settings settings_;
  std::map<AdFormat, Slot> slots_;
  int nextGame_ = 0;

  // The full-screen advert on screen.
  engine::ObjectHandle view_;
  AdFormat viewFormat_ = AdFormat::Interstitial;
  PromotedGame viewGame_;
  float viewTime_ = 0;
  bool rewarded_ = false;
  std::deque<std::pair<AdFormat, AdNotice>> scriptedNotices_;  // delivered one frame after the show

  engine::ObjectHandle banner_;
  bool bannerVisible_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
};
