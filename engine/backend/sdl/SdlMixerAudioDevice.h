#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine::sdl {

// Sound through SDL2_mixer: effects on a pool of mixer channels, music on one reserved channel
// that loops. Open() starts SDL's audio subsystem with whatever driver SDL_AUDIODRIVER names (the
// dummy driver plays nothing, silently); the device shuts it down again when destroyed.
class SdlMixerAudioDevice : public AudioDevice {
 public:
  static std::unique_ptr<SdlMixerAudioDevice> Open(std::string& error);
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  ClipId LoadClip(const std::string& path, const std::filesystem::path& file) override;
  void PlayOneShot(ClipId clip, float volume) override;
  void PlayMusic(ClipId clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetSoundVolume(float volume) override;

 private:
  SdlMixerAudioDevice() = default;
  Mix_Chunk* Chunk(ClipId clip) const;

  std::vector<Mix_Chunk*> chunks_;    // by ClipId - 1
  std::vector<float> channelVolume_;  // the volume each effect channel was started with
  float soundVolume_ = 1;
  bool open_ = false;
};

}  // namespace engine::sdl
