/*
 * Plays the game's sound effects through one audio source and holds the path of each clip. A
 * single table ties setting names to the string members, and both Configure and Start walk it, so
 * a clip left out of it is neither read from the settings nor prepared. Awake claims the single
 * instance and finds the source before anything can sound. Throttled passes its requests on to
 * PlaySingleSound, which applies the player's sound setting.
 */
#include "audio/AudioManager.h"

#include <utility>

#include "data/ClientGameController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"

namespace {
// Every clip field with its setting's name.
constexpr std::pair<const char*, std::string AudioManager::*> kClips[] = {
    {"swap", &AudioManager::swap},
    {"swapBack", &AudioManager::swapBack},
    {"cookieCrush", &AudioManager::cookieCrush},
    {"bomb", &AudioManager::bomb},
    {"bombExplode", &AudioManager::bombExplode},
    {"colRowBreaker", &AudioManager::colRowBreaker},
    {"colRowBreakerExplode", &AudioManager::colRowBreakerExplode},
    {"rainbow", &AudioManager::rainbow},
    {"rainbowExplode", &AudioManager::rainbowExplode},
    {"drop", &AudioManager::drop},
    {"waffleExplode", &AudioManager::waffleExplode},
    {"cageExplode", &AudioManager::cageExplode},
    {"marshmallowExplode", &AudioManager::marshmallowExplode},
    {"chocolateExplode", &AudioManager::chocolateExplode},
    {"rockCandyExplode", &AudioManager::rockCandyExplode},
    {"gingerbreadExplode", &AudioManager::gingerbreadExplode},
    {"gingerbread", &AudioManager::gingerbread},
    {"collectibleExplode", &AudioManager::collectibleExplode},
    {"collectTarget", &AudioManager::collectTarget},
    {"buttonClick", &AudioManager::buttonClick},
    {"UIPopupTarget", &AudioManager::UIPopupTarget},
    {"UIPopupCompleted", &AudioManager::UIPopupCompleted},
    {"UIPopupWin", &AudioManager::UIPopupWin},
    {"UIPopupLose", &AudioManager::UIPopupLose},
    {"UIPopupNoMatches", &AudioManager::UIPopupNoMatches},
    {"UIPopupLevelSkipped", &AudioManager::UIPopupLevelSkipped},
    {"coinPay", &AudioManager::coinPay},
    {"coinAdd", &AudioManager::coinAdd},
    {"singleBooster", &AudioManager::singleBooster},
    {"rowBooster", &AudioManager::rowBooster},
    {"columnBooster", &AudioManager::columnBooster},
    {"rainbowBooster", &AudioManager::rainbowBooster},
    {"ovenBooster", &AudioManager::ovenBooster},
    {"amazing", &AudioManager::amazing},
    {"exellent", &AudioManager::exellent},
    {"great", &AudioManager::great},
    {"star1", &AudioManager::star1},
    {"star2", &AudioManager::star2},
    {"star3", &AudioManager::star3},
};
}  // namespace

void AudioManager::Configure(const nlohmann::json& settings) {
  for (const auto& [key, field] : kClips) engine::ReadSetting(settings, key, this->*field);
  // Read into a copy, so a refused value leaves the member alone: a setting of -1 logs a warning
  // and keeps the old delay, while 0 is accepted.
  float d = delay;
  if (engine::ReadSetting(settings, "delay", d)) {
    if (d >= 0)
      delay = d;
    else
      engine::Log::Warning("AudioManager: delay must not be negative; keeping " + std::to_string(delay));
  }
}

// A second manager that fails to claim the instance returns before it looks up or adds a source.
void AudioManager::Awake() {
  if (!ClaimInstance()) return;
  efxSource = Object().GetComponent<engine::AudioSource>();
  if (!efxSource) efxSource = Object().AddComponent<engine::AudioSource>();
}

void AudioManager::Start() {
  if (!IsInstance()) return;
  // Readied ahead, a clip a frame: the first burst of a board otherwise decodes its sounds in the
  // frame it starts. By Start the scene has set the clip paths.
  engine::Audio& audio = GetWorld().Service<engine::Audio>();
  for (const auto& entry : kClips) audio.Prepare(this->*entry.second);
}

void AudioManager::PlaySingleSound(const std::string& clip) {
  if (!efxSource) return;
  // Without a profile (no coordinator yet) the record's default, sound on, holds.
  const ClientGameController* c = engine::Find<ClientGameController>();
  // Only the value 1 plays; any other silences the effect.
  if (c && c->pMe && c->pMe->iSound != 1) return;
  efxSource->PlayOneShot(clip);
}

// Drops requests for a sound while its flag is up. With a delay of 0.1, a request at 0 s plays,
// one at 0.05 s is ignored and one at 0.15 s plays again. The flag goes up even when sound is off.
void AudioManager::Throttled(bool& playing, const std::string& clip) {
  if (playing) return;
  playing = true;
  PlaySingleSound(clip);
  StartSequence(ClearAfterDelay(&playing));
}

// Holds only the address of the flag across the wait, so the flag must still exist when the delay
// has passed.
engine::Sequence AudioManager::ClearAfterDelay(bool* playing) {
  co_await engine::Seconds(delay);
  *playing = false;
}
