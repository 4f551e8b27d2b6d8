/*
 * Drives the audio manager inside a headless run of the game and checks what it plays from the
 * silent device's history of clips and times. Effects fall into two groups: thirteen are throttled
 * by a flag that blocks repeats until a delay has passed, and twenty-six play on every call. A
 * test calls an operation, moves the run on with RunFor or Frame where time matters, then counts
 * clips. The remaining tests cover configuration, the sound switch, a missing clip, a duplicate
 * manager, decoding ahead on a real mixer and running with no profile.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/SdlMixerAudioDevice.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::GameRun;

// Ties a sound operation to the flag that holds it back and the clip it plays. Both are pointers
// to members, so one test body can serve every row: (a.*operation)() makes the call and a.*flag
// reads the state.
struct Throttle {
  const char* name;
  void (AudioManager::*operation)();
  bool AudioManager::*flag;
  const char* clip;
};

// Built on the first call and kept, so the nested loops below walk the same rows. A new throttled
// sound needs a row here, or neither its window nor its independence from the others is checked.
const std::vector<Throttle>& Throttles() {
  static const std::vector<Throttle> all = {
      {"CookieCrush", &AudioManager::CookieCrushAudio, &AudioManager::playingCookieCrush,
       "Sounds/cookieCrush"},
      {"Bomb", &AudioManager::BombBreakerAudio, &AudioManager::playingBomb, "Sounds/bomb"},
      {"BombExplode", &AudioManager::BombExplodeAudio, &AudioManager::playingBombExplode,
       "Sounds/bombExplode"},
      {"ColRowBreaker", &AudioManager::ColRowBreakerAudio, &AudioManager::playingColRowBreaker,
       "Sounds/colRowBreaker"},
      {"ColRowBreakerExplode", &AudioManager::ColRowBreakerExplodeAudio,
       &AudioManager::playingColRowBreakerExplode, "Sounds/colRowBreakerExplode"},
      {"Rainbow", &AudioManager::RainbowAudio, &AudioManager::playingRainbow, "Sounds/rainbow"},
      {"RainbowExplode", &AudioManager::RainbowExplodeAudio, &AudioManager::playingRainbowExplode,
       "Sounds/rainbowExplode"},
      {"Drop", &AudioManager::DropAudio, &AudioManager::playingDrop, "Sounds/drop"},
      {"WaffleExplode", &AudioManager::WaffleExplodeAudio, &AudioManager::playingWaffleExplode,
       "Sounds/waffleExplode"},
      {"CageExplode", &AudioManager::CageExplodeAudio, &AudioManager::playingCageExplode,
       "Sounds/cageExplode"},
      {"MarshmallowExplode", &AudioManager::MarshmallowExplodeAudio, &AudioManager::playingMarshmallowExplode,
       "Sounds/marshmallowExplode"},
      {"ChocolateExplode", &AudioManager::ChocolateExplodeAudio, &AudioManager::playingChocolateExplode,
       "Sounds/chocolateExplode"},
      {"RockCandyExplode", &AudioManager::RockCandyExplodeAudio, &AudioManager::playingRockCandyExplode,
       "Sounds/rockCandyExplode"},
  };
  return all;
}

// The data directory is built before a test body and removed after it, so it outlives the runs
// created in that body.
class AudioManagerTest : public ::testing::Test {
 protected:
  testsupport::ScopedDataDirectory data;
};

// Ten calls in one frame play once; within the window nothing more; just past it, once again. Each
// throttle has its own flag: the others are not held back by it.
TEST_F(AudioManagerTest, EveryThrottledSoundPlaysOncePerDelayWindow) {
  for (const Throttle& t : Throttles()) {
    // A fresh run per row: the history holds this clip alone, and no flag set by an earlier row is
    // still up.
    GameRun run;
    AudioManager& a = *run.audio;
    // No frame runs between these calls, so the flag cannot clear and only the first call may
    // play.
    for (int k = 0; k < 10; ++k) (a.*t.operation)();
    EXPECT_EQ(run.Heard(t.clip), 1) << t.name;
    EXPECT_TRUE(a.*t.flag) << t.name;
    for (const Throttle& other : Throttles()) {
      if (other.flag != t.flag) {
        EXPECT_FALSE(a.*other.flag) << t.name << " set " << other.name;
      }
    }
    // 0.25 s is short of the 0.3 s window, so this eleventh call is swallowed. It must not restart
    // the window either: the flag has to be clear only 0.06 s later.
    run.rt.RunFor(0.25);
    (a.*t.operation)();
    EXPECT_EQ(run.Heard(t.clip), 1) << t.name << ": inside the window";
    run.rt.RunFor(0.06);  // 0.31 s after the first
    EXPECT_FALSE(a.*t.flag) << t.name;
    (a.*t.operation)();
    // Fatal on failure, because the time check below compares the first play with the second and
    // means nothing without both.
    ASSERT_EQ(run.Heard(t.clip), 2) << t.name << ": past the window";
    const auto& h = run.Recorder().History();
    // The gap is about 0.31 s; the small tolerance allows for floating-point rounding in the
    // clock.
    EXPECT_GE(h.back().time - h.front().time, 0.3 - 1e-6) << t.name;
  }
}

TEST_F(AudioManagerTest, TheDelayIsASceneValue) {
  GameRun run;
  // Replaces the 0.3 s window with 1 s. The calls fall at 0, 0.5 and 1.05 s: the second, which the
  // usual window would let through, is dropped, and the third plays.
  run.audio->Configure(nlohmann::json{{"delay", 1.0}});
  run.audio->DropAudio();
  run.rt.RunFor(0.5);
  run.audio->DropAudio();
  EXPECT_EQ(run.Heard("Sounds/drop"), 1);
  run.rt.RunFor(0.55);
  run.audio->DropAudio();
  EXPECT_EQ(run.Heard("Sounds/drop"), 2);
}

TEST_F(AudioManagerTest, UnthrottledSoundsOverlapAndEachPlaysItsOwnClip) {
  const std::vector<std::pair<void (AudioManager::*)(), const char*>> plain = {
      {&AudioManager::SwapAudio, "Sounds/swap"},
      {&AudioManager::SwapBackAudio, "Sounds/swapBack"},
      {&AudioManager::GingerbreadExplodeAudio, "Sounds/gingerbreadExplode"},
      {&AudioManager::GingerbreadAudio, "Sounds/gingerbread"},
      {&AudioManager::CollectibleExplodeAudio, "Sounds/collectibleExplode"},
      {&AudioManager::CollectTargetAudio, "Sounds/collectTarget"},
      {&AudioManager::ButtonClickAudio, "Sounds/buttonClick"},
      {&AudioManager::PopupTargetAudio, "Sounds/UIPopupTarget"},
      {&AudioManager::PopupCompletedAudio, "Sounds/UIPopupCompleted"},
      {&AudioManager::PopupWinAudio, "Sounds/UIPopupWin"},
      {&AudioManager::PopupLoseAudio, "Sounds/UIPopupLose"},
      {&AudioManager::PopupNoMatchesAudio, "Sounds/UIPopupNoMatches"},
      {&AudioManager::PopupLevelSkippedAudio, "Sounds/UIPopupLevelSkipped"},
      {&AudioManager::CoinPayAudio, "Sounds/coinPay"},
      {&AudioManager::CoinAddAudio, "Sounds/coinAdd"},
      {&AudioManager::SingleBoosterAudio, "Sounds/singleBooster"},
      {&AudioManager::RowBoosterAudio, "Sounds/rowBooster"},
      {&AudioManager::ColumnBoosterAudio, "Sounds/columnBooster"},
      {&AudioManager::RainbowBoosterAudio, "Sounds/rainbowBooster"},
      {&AudioManager::OvenBoosterAudio, "Sounds/ovenBooster"},
      {&AudioManager::amazingAudio, "Sounds/amazing"},
      {&AudioManager::exellentAudio, "Sounds/exellent"},
      {&AudioManager::greatAudio, "Sounds/great"},
      {&AudioManager::Star1Audio, "Sounds/star1"},
      {&AudioManager::Star2Audio, "Sounds/star2"},
      {&AudioManager::Star3Audio, "Sounds/star3"},
  };
  GameRun run;
  // Cleared after the run is built, so the check at the end sees only messages logged by these
  // calls.
  engine::Log::Clear();
  for (const auto& [operation, clip] : plain) {
    (run.audio->*operation)();
    (run.audio->*operation)();
    EXPECT_EQ(run.Heard(clip), 2) << clip;
  }
  // 26 operations called twice make 52 entries. A call that also played some unlisted clip would
  // pass the counts above but raise this total.
  EXPECT_EQ(run.Recorder().History().size(), plain.size() * 2) << "one clip per call, no strays";
  EXPECT_FALSE(engine::Log::Contains("no clip")) << "every shipped clip file loads";
}

TEST_F(AudioManagerTest, SoundSwitchOffMakesEveryEffectANoOpButKeepsThrottleStateClean) {
  GameRun run;
  // Written straight into the profile, with no button involved: the next call already has to obey
  // it.
  run.controller->pMe->iSound = 0;
  run.audio->SwapAudio();
  run.audio->CookieCrushAudio();
  run.audio->PlaySingleSound("Sounds/coinAdd");
  EXPECT_TRUE(run.Recorder().History().empty());
  // The flag's timed step still clears it, so turning sound back on is heard at once.
  run.rt.RunFor(0.31);
  EXPECT_FALSE(run.audio->playingCookieCrush);
  run.controller->pMe->iSound = 1;
  run.audio->CookieCrushAudio();
  EXPECT_EQ(run.Heard("Sounds/cookieCrush"), 1);
}

TEST_F(AudioManagerTest, MissingClipPlaysNothingAndIsLogged) {
  GameRun run;
  engine::Log::Clear();
  // Points the swap sound at a file that does not exist. Both calls must leave the history empty,
  // and the log gains a single line for the two.
  run.audio->Configure(nlohmann::json{{"swap", "Sounds/no_such_clip"}});
  run.audio->SwapAudio();
  run.audio->SwapAudio();
  EXPECT_TRUE(run.Recorder().History().empty());
  EXPECT_EQ(engine::Log::Count("no clip \"Sounds/no_such_clip\""), 1u) << "logged once, not per call";
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  GameRun run;
  engine::GameObject* copy = run.World().CreateObject("AudioManager");
  copy->AddComponent<AudioManager>();
  // The copy removes itself during this frame, so the checks on the instance and on the lookup by
  // name have to follow it.
  run.rt.Frame();
  EXPECT_EQ(AudioManager::instance, run.audio);
  EXPECT_EQ(run.World().Find("AudioManager"), &run.audio->Object());
  run.audio->SwapAudio();
  EXPECT_EQ(run.Heard("Sounds/swap"), 1) << "one effects source, not two";
}

// With speakers, the manager has every one of its clips decoded within a few frames of starting,
// before the board can set off a burst of them; a headless run decodes nothing ahead.
TEST_F(AudioManagerTest, EveryClipIsDecodedAheadWithSpeakersAndNothingHeadless) {
  {
    GameRun headless;
    headless.rt.Frame();
    EXPECT_EQ(headless.World().Service<engine::Audio>().Preparing(), 0u);
  }
  std::string error;
  auto owned = engine::sdl::SdlMixerAudioDevice::Open(error);
  // Without a usable mixer only the second half is skipped; the headless half has already been
  // checked.
  if (!owned) GTEST_SKIP() << error;
  // Taken before the move below empties the owning pointer; the Decoded checks at the end still
  // need the device.
  engine::sdl::SdlMixerAudioDevice& device = *owned;
  GameRun run;
  engine::Audio& audio = run.World().Service<engine::Audio>();
  audio.SetDevice(std::move(owned));
  run.rt.Frame();
  const std::size_t asked = audio.Preparing();
  // 13 throttled clips and 26 unthrottled ones make 39, so adding a clip to the manager changes
  // this number.
  EXPECT_EQ(asked, 39u) << "one for each clip of the manager";
  // One clip is decoded per frame, so 39 requests need 39 frames; the <= gives 40, one to spare.
  for (std::size_t k = 0; k <= asked; ++k) run.rt.Frame();
  EXPECT_EQ(audio.Preparing(), 0u);
  for (const std::string* clip : {&run.audio->swap, &run.audio->cookieCrush, &run.audio->rainbowExplode,
                                  &run.audio->UIPopupWin, &run.audio->star3})
    EXPECT_TRUE(device.Decoded(audio.Load(*clip))) << *clip;
}

// Uses a bare runtime because GameRun would create the profile controller. With no controller
// there is no switch to read, and the effect must still play.
TEST_F(AudioManagerTest, WithoutAProfileSoundIsOn) {
  engine::HeadlessRuntime rt;
  auto* a = rt.GetWorld().CreateObject("AudioManager")->AddComponent<AudioManager>();
  a->SwapAudio();
  EXPECT_EQ(rt.GetWorld().Service<engine::Audio>().Recorder()->CountOf("Sounds/swap"), 1);
}

}  // namespace
