#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The device without speakers: plays nothing and remembers what would have been heard, stamped
// with the game time, so the headless game and its tests can tell which sounds a move made.
class SilentAudioDevice : public AudioDevice {
 public:
  struct Played {
    double time = 0;
    std::string path;    // resource path of the clip
    float volume = 0;    // as heard: the call's volume times the sound (or music) volume
    bool music = false;  // a music track started, not a one-shot
  };

  explicit SilentAudioDevice(std::function<double()> clock);

  ClipId LoadClip(const std::string& path, const std::filesystem::path& file) override;
  void PlayOneShot(ClipId clip, float volume) override;
  void PlayMusic(ClipId clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  void SetSoundVolume(float volume) override { soundVolume_ = volume; }

  // The most recent sounds (a long headless run forgets the oldest half past kMaxHistory).
  static constexpr std::size_t kMaxHistory = 1 << 16;
  const std::vector<Played>& History() const { return played_; }
  void ClearHistory() { played_.clear(); }
  // One-shots of a clip (resource path) heard so far; with `audibleOnly`, those above silence.
  int CountOf(std::string_view path, bool audibleOnly = true) const;

  const std::string& MusicPath() const { return music_; }  // empty when no music is on
  float MusicVolume() const { return musicVolume_; }
  float SoundVolume() const { return soundVolume_; }

 private:
  std::function<double()> clock_;
  std::vector<std::string> clips_;  // by ClipId - 1
  std::vector<Played> played_;
  void Record(Played played);
  std::string music_;
  float musicVolume_ = 1, soundVolume_ = 1;
};

}  // namespace engine
