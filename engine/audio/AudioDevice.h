#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A loaded sound; 0 is "no clip" and plays nothing.
using ClipId = int;

// Where sound goes: the speakers through a mixer, or a recorder when there is no window. Effects
// are one-shots that overlap freely; music is a single looping track that replaces the previous
// one. The sound volume scales every effect (0 mutes them, including those already playing); the
// music volume is separate, so muting effects never touches the music.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // `path` is the resource path ("Sounds/swap"), `file` the file it names. 0 when it does not load.
  virtual ClipId LoadClip(const std::string& path, const std::filesystem::path& file) = 0;
  // The clip will be heard as a one-shot: a device that has to decode it first does so now, rather
  // than in the frame that first plays it. Nothing audible changes.
  virtual void Prepare(ClipId /*clip*/) {}
  virtual void PlayOneShot(ClipId clip, float volume) = 0;
  virtual void PlayMusic(ClipId clip, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetSoundVolume(float volume) = 0;
};

}  // namespace engine
