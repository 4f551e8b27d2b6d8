/*
 * Stores the paths it is given and turns each play of a valid id into a history entry stamped by
 * the clock, which CountOf later searches.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <system_error>

namespace engine {

SilentAudioDevice::SilentAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

ClipId SilentAudioDevice::LoadClip(const std::string& path, const std::filesystem::path& file) {
  // Only a file that is there "loads", so a missing clip behaves as it does with speakers.
  std::error_code ec;
  // With the error_code overload a failed lookup gives false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return 0;
  clips_.push_back(path);
  // The id is the count after adding, so the first path gets 1 and is read back at index 0.
  return static_cast<ClipId>(clips_.size());
}

void SilentAudioDevice::PlayOneShot(ClipId clip, float volume) {
  if (clip <= 0 || clip > static_cast<ClipId>(clips_.size())) return;
  Record({clock_ ? clock_() : 0.0, clips_[clip - 1], volume * soundVolume_, false});
}

void SilentAudioDevice::PlayMusic(ClipId clip, float volume) {
  if (clip <= 0 || clip > static_cast<ClipId>(clips_.size())) return;
  music_ = clips_[clip - 1];
  musicVolume_ = volume;
  Record({clock_ ? clock_() : 0.0, music_, volume, true});
}

void SilentAudioDevice::Record(Played played) {
  // At 65536 entries the oldest 32768 go together, so the rest are not shifted on each play.
  if (played_.size() >= kMaxHistory) played_.erase(played_.begin(), played_.begin() + kMaxHistory / 2);
  played_.push_back(std::move(played));
}

void SilentAudioDevice::StopMusic() {
  music_.clear();
}

int SilentAudioDevice::CountOf(std::string_view path, bool audibleOnly) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](const Played& p) {
    return !p.music && p.path == path && (!audibleOnly || p.volume > 0);
  }));
}

}  // namespace engine
