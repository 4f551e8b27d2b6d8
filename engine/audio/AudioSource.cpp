/*
 * Plays a clip through the world's Audio service, passing itself as the music owner when it loops.
 * Stopping, IsPlaying and SetVolume go through that ownership, so they reach this source's looping
 * track and leave one-shots already started alone.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Configure(const nlohmann::json& settings) {
  ReadSetting(settings, "clip", clip);
  ReadSetting(settings, "loop", loop);
  ReadSetting(settings, "playOnAwake", playOnAwake);
  float v = volume_;
  if (ReadSetting(settings, "volume", v)) volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (loop) Stop();
}

void AudioSource::OnDestroy() {
  // Audio holds this address as the music owner, so it is given up before the object goes.
  Stop();
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
  Audio& audio = GetWorld().Service<Audio>();
  // The product may pass 1 and is clamped by Audio: 0.5 times a scale of 3 plays at 1.
  audio.PlayOneShot(audio.Load(clipPath), volume_ * volumeScale);
}

void AudioSource::Play() {
  Audio& audio = GetWorld().Service<Audio>();
  if (loop)
    audio.PlayMusic(audio.Load(clip), volume_, this);
  else
    audio.PlayOneShot(audio.Load(clip), volume_);
}

void AudioSource::Stop() {
  GetWorld().Service<Audio>().StopMusic(this);
}

bool AudioSource::IsPlaying() const {
  return GetWorld().Service<Audio>().MusicOwnedBy(this);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  GetWorld().Service<Audio>().SetMusicVolume(volume_, this);
}

}  // namespace engine
