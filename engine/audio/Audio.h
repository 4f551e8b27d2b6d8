#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"

namespace engine {

class World;
class SilentAudioDevice;

// The world's sound service (world.Service<Audio>()): clips by resource path, one-shot effects,
// one music track, and the two volumes. It starts on a SilentAudioDevice; a windowed runtime
// installs a real mixer. Clips are loaded once per device.
class Audio {
 public:
  explicit Audio(World& world);
  ~Audio();

  // Replaces the device (null: back to a silent one). The volumes carry over; clips are reloaded
  // on demand and the music track, if any, stops.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& Device() { return *device_; }
  // The device when it is the recorder (headless), else null.
  SilentAudioDevice* Recorder();

  // A clip by resource path ("Sounds/swap", .wav or .ogg); 0 (logged once) when there is none.
  ClipId Load(std::string_view path);

  // Readies a one-shot clip ahead of its first play: loaded and decoded at the start of a later
  // frame, one clip a frame in the order asked, so no single frame pays for many (decoding the
  // sounds of a board-wide burst at their first play took most of that frame's update). The
  // recorder has nothing to decode and is not asked: a headless run loads what it plays only.
  void Prepare(std::string_view path);
  // Clips asked for and not readied yet.
  std::size_t Preparing() const { return preparing_.size(); }
  void PlayOneShot(ClipId clip, float volume = 1);
  // Music belongs to the source that started it: only that owner's Stop stops it.
  void PlayMusic(ClipId clip, float volume, const void* owner);
  void StopMusic(const void* owner);
  void SetMusicVolume(float volume, const void* owner);
  bool MusicOwnedBy(const void* owner) const { return owner && musicOwner_ == owner; }

  // The global effects volume (music ignores it), 0..1.
  void SetSoundVolume(float volume);
  float SoundVolume() const { return soundVolume_; }

 private:
  World& world_;
  std::unique_ptr<AudioDevice> device_;
  std::map<std::string, ClipId, std::less<>> clips_;
  std::deque<std::string> preparing_;
  bool prepareHooked_ = false;
  void PrepareNext();
  const void* musicOwner_ = nullptr;
  float soundVolume_ = 1;
};

}  // namespace engine
