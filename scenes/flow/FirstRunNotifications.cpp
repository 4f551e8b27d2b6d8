#include "scenes/flow/FirstRunNotifications.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"

namespace {

constexpr const char* kFirstTimeKey = "FirstTimeOpenApp";
constexpr double kDay = 86400;

enum class Kind { Welcome, ComeBack, Rating };

engine::LocalNotification Make(Kind kind, double delay) {
  engine::LocalNotification n;
  n.identifier = engine::Random::Range(0, 2147483647);  // 0 ... 2,147,483,646
  n.delaySeconds = delay;
  n.sound = n.vibration = n.light = true;
  n.smallIconColor = {0, 0.5f, 0, 1};
  n.largeIcon = "app_icon";
  switch (kind) {
    case Kind::Welcome:
      n.title = "TELLIMOOR";
      n.message = "Thank you! Installing is successful!";
      n.ticker = "Thanks";
      n.smallIcon = "heart";
      break;
    case Kind::ComeBack:
      n.title = "TELLIMOOR";
      n.message = "Let's come back and relax now";
      n.ticker = "Did you forget?";
      n.smallIcon = "heart";
      break;
    case Kind::Rating:
      n.title = "Please RATING FOR this GAME";
      n.message = "Thank a lot!";
      n.ticker = "Please rating for TELLIMOOR";
      n.smallIcon = "star";
      break;
  }
  return n;
}

}  // namespace

void ScheduleFirstRunNotifications() {
  if (!engine::Preferences::GetString(kFirstTimeKey).empty()) return;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) {
    // Left for a start that has a game running, rather than marked done with nothing scheduled.
    engine::Log::Warning("first-run reminders: no game running to schedule them in");
    return;
  }
  engine::Preferences::SetString(kFirstTimeKey, "not_first_time");
  std::vector<engine::LocalNotification> reminders{Make(Kind::Welcome, 10), Make(Kind::ComeBack, 1 * kDay),
                                                   Make(Kind::Rating, 1 * kDay + 5)};
  // The three-day reminder has no rating partner; from the first week on, one pair a week.
  reminders.push_back(Make(Kind::ComeBack, 3 * kDay));
  for (int week = 1; week <= 10; ++week) {
    reminders.push_back(Make(Kind::ComeBack, week * 7 * kDay));
    reminders.push_back(Make(Kind::Rating, week * 7 * kDay + 5));
  }
  world->Service<engine::LocalNotifications>().Schedule(reminders);
  // At once rather than at the end of the frame: a start that ends now must not schedule them again.
  engine::Preferences::Save();
}
