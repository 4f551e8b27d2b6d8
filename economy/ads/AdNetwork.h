#pragma once
#include <functional>
#include <string>

// What an advert network offers the game, whichever network it is: adverts of three formats that
// are loaded ahead and then shown, and notices of what became of them. The advert controller is
// the only caller; it decides when to show, a network only shows.
enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdNotice {
  Loaded,
  FailedToLoad,
  Shown,
  Closed,
  Rewarded,         // a rewarded video watched to its end
  Skipped,          // a rewarded video left before its end
  LeftApplication,  // the player tapped the advert and went to what it advertises
  FailedToShow,
};
enum class BannerPosition { Top, Bottom };
enum class BannerSize { Banner = 0, MediumRectangle = 1, FullBanner = 2, LeaderBoard = 3, SmartBanner = 4 };

// "banner", "interstitial", "video"; "load", "fail", "show", "close", "reward", "skip", "leave",
// "show_fail": the words of the "ad" game event.
const char* AdFormatName(AdFormat format);
const char* AdNoticeName(AdNotice notice);

class AdNetwork {
 public:
  using Listener = std::function<void(AdFormat, AdNotice, const std::string& message)>;
  virtual ~AdNetwork() = default;

  virtual std::string Name() const = 0;
  virtual bool Supports(AdFormat format) const = 0;
  // Starts loading an advert of the format; the result comes as Loaded or FailedToLoad.
  virtual void Load(AdFormat format) = 0;
  virtual bool IsLoaded(AdFormat format) const = 0;
  // Shows the loaded advert (false when none is loaded). What happens next comes as notices.
  virtual bool Show(AdFormat format) = 0;
  virtual void SetBannerVisible(bool visible) = 0;
  virtual void SetBannerPlacement(BannerPosition, BannerSize) {}
  // The game gives up on the advert on screen (it never reported back): remove it, report nothing.
  virtual void Abandon() {}
  // Once a frame, with the frame's seconds.
  virtual void Tick(float) {}

  void SetListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  void Notify(AdFormat format, AdNotice notice, const std::string& message = {}) {
    if (listener_) listener_(format, notice, message);
  }

 private:
  Listener listener_;
};
