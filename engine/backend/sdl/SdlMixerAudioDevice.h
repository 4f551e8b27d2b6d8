#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

// Sound through SDL2_mixer: effects on a pool of mixer channels, music streamed and looping. A
// clip's file is read and its header checked when it is loaded; an effect is decoded whole the
// first time it plays (a short sound, played again and again) or when it is prepared, whichever
// comes first, while music is decoded as it plays: decoding a whole loop up front took a third of
// the game's first frame. Open() starts SDL's audio subsystem
// with whatever driver SDL_AUDIODRIVER names (the dummy driver plays nothing, silently); the device shuts it
// down again when destroyed.
class SdlMixerAudioDevice : public AudioDevice {
 public:
  static std::unique_ptr<SdlMixerAudioDevice> Open(std::string& error);
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  ClipId LoadClip(const std::string& path, const std::filesystem::path& file) override;
  void Prepare(ClipId clip) override { Chunk(clip); }
  void PlayOneShot(ClipId clip, float volume) override;
  void PlayMusic(ClipId clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetSoundVolume(float volume) override;

  // Whether the clip's samples are decoded and held (false for an unknown or undecodable clip).
  bool Decoded(ClipId clip) const;

 private:
  SdlMixerAudioDevice() = default;
  struct Clip {
    std::string path;
    std::string bytes;           // the file as read; the music stream reads from it while it plays
    Mix_Chunk* chunk = nullptr;  // decoded at the first one-shot
    bool undecodable = false;
  };
  Clip* Find(ClipId clip);
  Mix_Chunk* Chunk(ClipId clip);

  std::deque<Clip> clips_;            // by ClipId - 1; a deque, as a playing stream reads its bytes
  Mix_Music* music_ = nullptr;        // streaming from its clip's bytes
  std::vector<float> channelVolume_;  // the volume each effect channel was started with
  float soundVolume_ = 1;
  bool open_ = false;
};

}  // namespace engine::sdl
