/*
 * Carries an advert from load request to closing, with its timers moved on by Tick. Load puts a
 * format's slot on a wait; Tick ends the wait, gives the slot the next promoted game and sends
 * Loaded or FailedToLoad. Show uses up a loaded slot, builds the view and sends Shown; after that
 * Tick runs the countdown, button taps go through Press, and CloseView removes the view and sends
 * Closed. A scripted outcome replaces the countdown with queued notices that Tick delivers. The
 * banner stands apart from this path: it is built as soon as its slot loads.
 */
#include "economy/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"

namespace {

// Shared by the house networks of one thread and used oldest first; an entry is taken by the next
// Show that gets past its guard, whichever network that is.
thread_local std::deque<HouseAdNetwork::Scripted> scripted;

constexpr const char* kCanvasPrefab = "Prefabs/Ads/HouseAdsCanvas";

// A null view, an absent child or a child without the component is passed over, which lets
// MakeView fill differently laid out prefabs with one set of calls.
void SetText(engine::GameObject* view, const char* child, const std::string& value) {
  engine::GameObject* o = view ? view->FindChild(child) : nullptr;
  if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = value;
}
void SetSprite(engine::GameObject* view, const char* child, const std::string& sprite) {
  engine::GameObject* o = view ? view->FindChild(child) : nullptr;
  if (auto* i = o ? o->GetComponent<engine::Image>() : nullptr) i->sprite = sprite;
}
void SetActive(engine::GameObject* view, const char* child, bool active) {
  if (engine::GameObject* o = view ? view->FindChild(child) : nullptr) o->SetActive(active);
}
// The advert's own buttons are plain ones: the network draws below the game's interface folders.
void ListenToButton(engine::GameObject* o, std::function<void()> action) {
  if (auto* button = o ? o->GetComponent<engine::Button>() : nullptr) button->AddListener(std::move(action));
}

}  // namespace

const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::RewardedVideo:
      return "video";
  }
  return "?";
}

const char* AdNoticeName(AdNotice n) {
  switch (n) {
    case AdNotice::Loaded:
      return "load";
    case AdNotice::FailedToLoad:
      return "fail";
    case AdNotice::Shown:
      return "show";
    case AdNotice::Closed:
      return "close";
    case AdNotice::Rewarded:
      return "reward";
    case AdNotice::Skipped:
      return "skip";
    case AdNotice::LeftApplication:
      return "leave";
    case AdNotice::FailedToShow:
      return "show_fail";
  }
  return "?";
}

void HouseAdNetwork::ScriptNextOutcome(Scripted outcome) {
  scripted.push_back(outcome);
}
void HouseAdNetwork::ClearScript() {
  scripted.clear();
}

HouseAdNetwork::HouseAdNetwork(engine::World& world, std::string name, std::vector<AdFormat> formats,
                               Settings settings)
    : world_(world), name_(std::move(name)), formats_(std::move(formats)), settings_(settings) {}

HouseAdNetwork::~HouseAdNetwork() = default;

bool HouseAdNetwork::Supports(AdFormat f) const {
  return std::find(formats_.begin(), formats_.end(), f) != formats_.end();
}

PromotedGame HouseAdNetwork::NextGame() {
  const auto& all = Promotions::All();
  if (all.empty()) return {};
  // Takes the games in turn, with a counter of its own in each network: with three games the picks
  // are 0, 1, 2, 0.
  return all[static_cast<std::size_t>(nextGame_++) % all.size()];
}

void HouseAdNetwork::Load(AdFormat f) {
  if (!Supports(f)) return;
  Slot& s = slots_[f];
  // A repeated request during the wait does not restart it. A request for an already loaded slot
  // does drop that advert and wait again.
  if (s.loading) return;
  s.loading = true;
  s.loaded = false;
  s.wait = settings_.loadSeconds;
}

bool HouseAdNetwork::IsLoaded(AdFormat f) const {
  auto it = slots_.find(f);
  return it != slots_.end() && it->second.loaded;
}

engine::GameObject* HouseAdNetwork::Canvas() {
  // Found by name, so networks in the same world share one canvas; the name given below is what
  // makes this search succeed next time.
  if (engine::GameObject* c = world_.Find("HouseAdsCanvas")) return c;
  const engine::Prefab* prefab = engine::Prefab::Get(kCanvasPrefab);
  if (!prefab) {
    engine::Log::Warning(std::string("house adverts: no canvas template ") + kCanvasPrefab);
    return nullptr;
  }
  engine::GameObject* c = prefab->Instantiate(world_);
  c->SetName("HouseAdsCanvas");
  world_.MarkPersistent(c);
  return c;
}

engine::GameObject* HouseAdNetwork::MakeView(const char* prefabPath, const PromotedGame& game) {
  engine::GameObject* canvas = Canvas();
  const engine::Prefab* prefab = engine::Prefab::Get(prefabPath);
  if (!canvas || !prefab) return nullptr;
  engine::GameObject* view = prefab->Instantiate(world_, canvas);
  view->SetName(prefab->Root().name + "(Clone)");
  view->SetAsLastSibling();
  SetText(view, "Panel/Title", game.name);
  SetText(view, "Panel/Tagline", game.tagline);
  SetSprite(view, "Panel/Picture", game.screenshot);
  SetSprite(view, "Picture", game.banner);
  SetText(view, "Title", game.name);
  return view;
}

bool HouseAdNetwork::Show(AdFormat f) {
  // False means nothing was started and no notice will follow. One full-screen view may be open at
  // a time, and the slot needs a new Load after each accepted show.
  if (f == AdFormat::Banner || !IsLoaded(f) || view_.Get()) return false;
  Slot& s = slots_[f];
  s.loaded = false;
  viewFormat_ = f;
  viewGame_ = s.game;
  viewTime_ = 0;
  rewarded_ = false;
  const bool hasScript = !scripted.empty();
  const Scripted script = hasScript ? scripted.front() : Scripted::Finish;
  if (hasScript) scripted.pop_front();
  if (hasScript && script == Scripted::Fail) {
    // The show counts as accepted, so the failure reaches the listener from Tick and not from
    // inside this call.
    scriptedNotices_.push_back({f, AdNotice::FailedToShow});
    return true;
  }
  engine::GameObject* view = MakeView(
      f == AdFormat::RewardedVideo ? "Prefabs/Ads/HouseVideo" : "Prefabs/Ads/HouseInterstitial", viewGame_);
  if (!view) {
    scriptedNotices_.push_back({f, AdNotice::FailedToShow});
    return true;
  }
  view_ = view->Handle();
  ListenToButton(view->FindChild("Skip"), [this] { Press("skip"); });
  ListenToButton(view->FindChild("Close"), [this] { Press("close"); });
  ListenToButton(view->FindChild("Panel/Picture"), [this] { Press("picture"); });
  ListenToButton(view->FindChild("Panel/Install"), [this] { Press("picture"); });
  // Both full-screen formats start without a close button; Tick brings it in after the delay or
  // once the reward is earned.
  SetActive(view, "Close", false);
  SetActive(view, "Skip", f == AdFormat::RewardedVideo);
  // Sent before Show returns, so a caller must have its own state ready before calling Show.
  Notify(f, AdNotice::Shown);
  if (hasScript) {
    // A scripted video gives Rewarded or Skipped and then Closed; a scripted full-screen advert
    // gives just Closed, whether the script says Finish or Skip.
    if (f == AdFormat::RewardedVideo)
      scriptedNotices_.push_back({f, script == Scripted::Finish ? AdNotice::Rewarded : AdNotice::Skipped});
    scriptedNotices_.push_back({f, AdNotice::Closed});
  }
  return true;
}

void HouseAdNetwork::CloseView(bool notifyClosed) {
  if (engine::GameObject* v = view_.Get()) world_.Destroy(v);
  // The handle is emptied before the notice, so a listener that calls Show from Closed is not
  // refused because of the old view.
  view_ = {};
  if (notifyClosed) Notify(viewFormat_, AdNotice::Closed);
}

void HouseAdNetwork::Press(const std::string& what) {
  if (!view_.Get()) return;
  if (what == "skip") {
    // Once the reward has been reported a skip is ignored, so Skipped cannot follow Rewarded for
    // the same video.
    if (rewarded_) return;
    Notify(viewFormat_, AdNotice::Skipped);
    CloseView(true);
  } else if (what == "close") {
    CloseView(true);
  } else if (what == "picture") {
    engine::UrlOpener::Open(Promotions::StorePage(viewGame_.packageId));
    Notify(viewFormat_, AdNotice::LeftApplication);
    CloseView(true);
  }
}

void HouseAdNetwork::Abandon() {
  // Dropping the queue first keeps a later Tick from reporting an outcome for an advert already
  // given up; the listener gets no Closed either.
  scriptedNotices_.clear();
  CloseView(false);
}

engine::GameObject* HouseAdNetwork::View() const {
  return view_.Get();
}

void HouseAdNetwork::Tick(float dt) {
  for (auto& [format, s] : slots_) {
    if (!s.loading) continue;
    s.wait -= dt;
    if (s.wait > 0) continue;
    // Cleared before the notices below, so a listener may call Load again from inside them. Even
    // with a wait of zero the result comes from Tick, not from Load.
    s.loading = false;
    if (settings_.loadFails || engine::DeviceInfo::OfflineMode() || Promotions::All().empty()) {
      Notify(format, AdNotice::FailedToLoad, engine::DeviceInfo::OfflineMode() ? "no network" : "no fill");
      continue;
    }
    s.loaded = true;
    s.game = NextGame();
    if (format == AdFormat::Banner) {
      if (engine::GameObject* old = banner_.Get()) world_.Destroy(old);
      banner_ = {};
      if (engine::GameObject* b = MakeView("Prefabs/Ads/HouseBanner", s.game)) {
        banner_ = b->Handle();
        // The game is captured by value, so a tap opens the page of the game this banner shows,
        // whatever the slot holds later.
        ListenToButton(b->FindChild("Picture"), [this, game = s.game] {
          engine::UrlOpener::Open(Promotions::StorePage(game.packageId));
          Notify(AdFormat::Banner, AdNotice::LeftApplication);
        });
        // Position and visibility may have been set before a banner existed, so the remembered
        // values are applied to each new one.
        SetBannerPlacement(bannerPosition_, BannerSize::SmartBanner);
        b->SetActive(bannerVisible_);
      }
    }
    Notify(format, AdNotice::Loaded);
  }
  // Scripted outcomes arrive a frame after the show, as a network's callbacks would.
  if (!scriptedNotices_.empty()) {
    // Moved out before the loop because a listener may call Show, which adds to the queue; those
    // notices then wait for the next Tick.
    auto notices = std::move(scriptedNotices_);
    scriptedNotices_.clear();
    for (auto [format, notice] : notices) {
      if (notice == AdNotice::Rewarded) rewarded_ = true;
      if (notice == AdNotice::Closed)
        CloseView(true);
      else
        Notify(format, notice);
    }
    return;
  }
  engine::GameObject* view = view_.Get();
  if (!view) return;
  viewTime_ += dt;
  if (viewFormat_ == AdFormat::RewardedVideo) {
    // With a 5 second clip and 1.2 seconds shown, 3.8 are left: the label rounds up to 4 and the
    // bar stands at 0.24.
    const float left = settings_.clipSeconds - viewTime_;
    if (!rewarded_ && left <= 0) {
      // Set before the notice so the reward is sent once; the view then stays until the player
      // closes it.
      rewarded_ = true;
      SetActive(view, "Skip", false);
      SetActive(view, "Close", true);
      SetText(view, "Countdown", "Reward earned!");
      if (auto* bar = view->FindChild("Progress/Fill"))
        if (auto* rt = bar->GetComponent<engine::RectTransform>()) rt->anchorMax.x = 1;
      Notify(viewFormat_, AdNotice::Rewarded);
    } else if (!rewarded_) {
      SetText(view, "Countdown", "Reward in " + std::to_string(static_cast<int>(std::ceil(left))));
      if (auto* bar = view->FindChild("Progress/Fill"))
        if (auto* rt = bar->GetComponent<engine::RectTransform>())
          rt->anchorMax.x = std::clamp(viewTime_ / std::max(0.1f, settings_.clipSeconds), 0.0f, 1.0f);
    }
  } else if (viewTime_ >= settings_.closeDelaySeconds) {
    SetActive(view, "Close", true);
  }
}

void HouseAdNetwork::SetBannerVisible(bool visible) {
  bannerVisible_ = visible;
  if (engine::GameObject* b = banner_.Get()) b->SetActive(visible);
}

void HouseAdNetwork::SetBannerPlacement(BannerPosition position, BannerSize) {
  bannerPosition_ = position;
  engine::GameObject* b = banner_.Get();
  auto* rt = b ? b->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  // Anchors and pivot share this value, so the banner's own edge sits on the screen edge: 1 for
  // the top, 0 for the bottom.
  const float y = position == BannerPosition::Top ? 1.0f : 0.0f;
  rt->anchorMin = {0.5f, y};
  rt->anchorMax = {0.5f, y};
  rt->pivot = {0.5f, y};
}
