#include "engine/backend/headless/HeadlessRuntime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Camera.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "engine/render/UIEventSystem.h"

namespace engine {

HeadlessRuntime::HeadlessRuntime() : HeadlessRuntime(Options{}) {}

HeadlessRuntime::HeadlessRuntime(Options options) : options_(options) {
  Random::InitState(options_.seed);
  world_.Service<Screen>().SetSize(options_.screenWidth, options_.screenHeight);
  world_.Service<PointerInput>();   // hooks pointer events into the frame
  world_.Service<UIEventSystem>();  // then routes them to interface objects
  world_.Service<KeyInput>();
  world_.Service<LocalNotifications>();  // reminders due are delivered as "notify" events
  Preferences::Attach(world_);
}

void HeadlessRuntime::Frame() {
  float dt = options_.frameStep;
  // While requests are under way the clock keeps pace with the network: each frame waits up to
  // its own length for a reply to move, so a reply lands at about the game time it would on a
  // device instead of after a jump over the idle frames.
  HttpClient* http = world_.FindService<HttpClient>();
  const bool network = http && http->InFlight() > 0;
  if (network) http->Wait(std::chrono::milliseconds(static_cast<long long>(options_.frameStep * 1000)));
  if (options_.skipIdleFrames && !network && !world_.Service<PointerInput>().HasPending()) {
    const double now = world_.GetTime().time;
    const double next = world_.NextActivityTime();
    if (next > now + dt) {
      // Stay on the frame grid: land on the first frame at or after the next event.
      const double frames =
          std::ceil((std::min(next - now, static_cast<double>(options_.maxJump)) - 1e-9) / dt);
      dt = static_cast<float>(std::max(1.0, frames) * dt);
    }
  }
  world_.Step(dt);
}

void HeadlessRuntime::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

void HeadlessRuntime::RunFor(double seconds) {
  const double end = Now() + seconds - 1e-9;
  while (Now() < end) Frame();
}

bool HeadlessRuntime::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = Now() + maxSeconds;
  while (!done()) {
    if (Now() >= end) return false;
    Frame();
  }
  return true;
}

void HeadlessRuntime::PointerDown(Vec2 s) {
  world_.Service<PointerInput>().Inject({PointerEvent::Kind::Press, s});
}
void HeadlessRuntime::PointerMove(Vec2 s) {
  world_.Service<PointerInput>().Inject({PointerEvent::Kind::Move, s});
}
void HeadlessRuntime::PointerUp(Vec2 s) {
  world_.Service<PointerInput>().Inject({PointerEvent::Kind::Release, s});
}

void HeadlessRuntime::Wheel(Vec2 s, Vec2 notches) {
  world_.Service<PointerInput>().Inject({PointerEvent::Kind::Wheel, s, notches});
}

Vec2 HeadlessRuntime::WorldToScreen(Vec3 world) {
  if (Camera* cam = Camera::Main(world_)) return cam->WorldToScreenPoint(world);
  const Screen& s = world_.Service<Screen>();
  return {s.width * 0.5f + world.x, s.height * 0.5f - world.y};
}

}  // namespace engine
