#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "economy/ads/AnalyticsLog.h"
#include "engine/core/Singleton.h"
namespace engine {
class HttpClient;
}

// The game's two analytics services behind one object: the event service (progression, design
// and advert events, a custom user id) and the app-analytics service (named events with
// parameters, user properties). Each call becomes one JSON line in "analytics.jsonl" of the data
// directory, of the form {"service":"events"|"app","name":CALL,...fields,"time":ISO-8601}, and
// an "analytics" game event with the same fields but the time; the lines go to the collector
// address in batches when one is set. The texts are the game's interface with the dashboards:
// callers pass them exactly as the catalogue gives them.
class Analytics : public engine::Singleton<Analytics> {
 public:
  // The level the level reader holds, which several texts carry; the game sets it at start-up
  // (the reader lives above this folder).
  static inline std::function<int()> currentLevel;

  std::string collector;       // where batches are posted; empty: kept in the file only
  float deliverySeconds = 10;  // a batch at most this often
  int rotateKiB = 1024;        // the file is rotated at this size

  // The event service.
  void SetCustomUserId(const std::string& id);
  void Initialize();
  // status "complete" or "fail"; parts beyond the first two and the score only when given.
  void Progression(const std::string& status, const std::string& part1, const std::string& part2,
                   const std::string& part3 = {}, const int* score = nullptr);
  void Design(const std::string& event);
  void AdEvent(const std::string& action, const std::string& type, const std::string& placement,
               const std::string& detail);

  // The app-analytics service.
  void SetCollectionEnabled(bool enabled);
  void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
  void SetUserProperty(const std::string& name, const std::string& value);

  AnalyticsLog* Log() { return log_.get(); }
  // Posts what is waiting now (tests, and a program about to end).
  void DeliverNow();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Update() override;
  ~Analytics() override;

 private:
  void Send(const char* service, const char* name, nlohmann::json fields);
  void OpenLog();
  std::unique_ptr<AnalyticsLog> log_;
  std::string logDirectory_;  // the data directory the log was opened in
  float sinceDelivery_ = 0;
};

// The catalogue's texts that more than one place sends, and the ones the popups of the play
// scene send (they call these so the texts live in one place).
namespace analytics_text {
// "OPEN_GAME_COUNT": raised once per run, at the first level end; returns the count to report.
int CountOpenGame();
std::string BuyItem(const std::string& kind, int level, int coinsBefore, int amount, int price);
// The revive counters "REVIVE_LEVEL_<level>" are read and raised by these.
std::string ReviveByVideo(int level, int coins);
std::string ReviveByCoins(int level, int coins);
std::string SkipLevel(int level, int coins);
// "AND_" + the scene's name, "_Level_" + level inside the play scene.
std::string ScreenName(const std::string& scene, int level);
}  // namespace analytics_text
