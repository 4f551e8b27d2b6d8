#pragma once
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

// A sound emitter on a scene object. One-shots overlap and follow the global effects volume; a
// looping source plays as the world's music track (one at a time) and ignores that volume.
// Settings: "clip" (resource path), "loop", "volume", "playOnAwake".
class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  bool playOnAwake = false;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
  void Play();
  void Stop();
  bool IsPlaying() const;
  float Volume() const { return volume_; }
  void SetVolume(float volume);

 private:
  float volume_ = 1;
};

}  // namespace engine
