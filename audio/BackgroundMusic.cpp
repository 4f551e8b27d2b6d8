/*
 * Picks a scene's music track, starts it looping and fades its volume. Awake settles the clip and
 * volume before Start plays it. Fades run as one named sequence, and the profile's music switch
 * decides whether they run at all.
 */
#include "audio/BackgroundMusic.h"

#include <algorithm>
#include <cctype>

#include "data/ClientGameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

std::string BackgroundMusic::TrackOfScene(std::string_view scene) {
  // "3.PlayScene" and "3.PlayScene_Test" -> "Sounds/Music/play".
  const std::size_t dot = scene.find('.');
  // Without a dot the whole name is used. Lower-casing comes before the search so that "Scene"
  // matches; "Menu" has no such part and stays "menu", while "1.Scene" leaves nothing and gives no
  // track.
  std::string name(dot == std::string_view::npos ? scene : scene.substr(dot + 1));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
  name = name.substr(0, name.find("scene"));
  return name.empty() ? std::string() : "Sounds/Music/" + name;
}

BackgroundMusic::~BackgroundMusic() {
  // A newer instance may already have taken over the pointer, and must keep it.
  if (Instance == this) Instance = nullptr;
}

void BackgroundMusic::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "clip", clip);
  engine::ReadSetting(settings, "fadeInOnStart", fadeInOnStart);
  float t = time;
  // FadeSequence divides by `time`, so zero or less is refused and the old value stays.
  if (engine::ReadSetting(settings, "time", t) && t > 0) time = t;
}

bool BackgroundMusic::MusicOn() {
  const ClientGameController* c = engine::Find<ClientGameController>();
  return !c || !c->pMe || c->pMe->iMusic == 1;
}

void BackgroundMusic::Awake() {
  Instance = this;
  m_audioSource = Object().GetComponent<engine::AudioSource>();
  if (!m_audioSource) m_audioSource = Object().AddComponent<engine::AudioSource>();
  // A looping source is the music track, which the global effects volume never touches.
  m_audioSource->loop = true;
  // The setting wins over the source's own clip, which wins over the scene's track.
  if (!clip.empty()) m_audioSource->clip = clip;
  if (m_audioSource->clip.empty()) {
    const std::string track = TrackOfScene(GetWorld().Scenes().ActiveScene());
    if (!track.empty() && engine::Resources::Exists(track)) m_audioSource->clip = track;
  }
  // With the switch off the track still plays, at volume 0, so switching on only has to raise the
  // volume.
  m_audioSource->SetVolume(MusicOn() ? 1.0f : 0.0f);
}

void BackgroundMusic::Start() {
  if (!m_audioSource) return;
  if (!m_audioSource->IsPlaying()) m_audioSource->Play();
  if (fadeInOnStart) FadeIn();
}

void BackgroundMusic::FadeIn() {
  StartFade(Fade::In);
}
void BackgroundMusic::FadeOut() {
  StartFade(Fade::Out);
}

void BackgroundMusic::StartFade(Fade fade) {
  if (!m_audioSource || !MusicOn()) return;
  // A new fade replaces one still running, so two never fight over the volume.
  StopSequence("Fade");
  StartSequence(FadeSequence(fade), "Fade");
}

engine::Sequence BackgroundMusic::FadeSequence(Fade fade) {
  const float from = fade == Fade::In ? 0.0f : 1.0f;
  const float to = fade == Fade::In ? 1.0f : 0.0f;
  float progress = 0;
  while (true) {
    const float step = (1.0f / time) * GetWorld().GetTime().deltaTime;
    progress += step;
    if (progress > 1) break;
    m_audioSource->SetVolume(from + (to - from) * std::clamp(progress, 0.0f, 1.0f));
    co_await engine::Seconds(step);
  }
  // The loop leaves before using a progress above 1, so the exact end volume is set here.
  m_audioSource->SetVolume(to);
}
