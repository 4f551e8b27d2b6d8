/*
 * Turns resource paths into clip ids of the current device and passes plays on to it with volumes
 * clamped to 0..1. The path cache, the music owner and the sound volume are kept here, so a device
 * swap drops the first two and hands the third to the new device. Stopping music or changing its
 * volume works only for the owner of the latest track.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

Audio::Audio(World& world) : world_(world) {
  SetDevice(nullptr);
}

Audio::~Audio() = default;

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (device_ && musicOwner_) device_->StopMusic();
  musicOwner_ = nullptr;
  // Ids belong to the device that gave them, so none may outlive it.
  clips_.clear();
  if (!device) {
    World* world = &world_;
    device = std::make_unique<SilentAudioDevice>([world] { return world->GetTime().time; });
  }
  device_ = std::move(device);
  device_->SetSoundVolume(soundVolume_);
}

SilentAudioDevice* Audio::Recorder() {
  return dynamic_cast<SilentAudioDevice*>(device_.get());
}

ClipId Audio::Load(std::string_view path) {
  if (path.empty()) return 0;
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  ClipId id = 0;
  if (auto file = Resources::Locate(path, {".wav", ".ogg"})) id = device_->LoadClip(std::string(path), *file);
  if (id == 0) Log::Warning("audio: no clip \"" + std::string(path) + "\"");
  // A failed load is stored as 0 too, so a missing path is searched for and logged once per
  // device.
  clips_.emplace(std::string(path), id);
  return id;
}

void Audio::Prepare(std::string_view path) {
  if (path.empty() || Recorder()) return;
  preparing_.emplace_back(path);
  if (prepareHooked_) return;
  prepareHooked_ = true;
  // One hook serves all later requests: it stays registered and returns at once while the queue is
  // empty.
  world_.AddPhaseHook(FramePhase::Input, [this] { PrepareNext(); });
}

void Audio::PrepareNext() {
  if (preparing_.empty()) return;
  if (Recorder()) {
    preparing_.clear();  // the device went back to silence: nothing left to decode
    return;
  }
  const std::string path = std::move(preparing_.front());
  preparing_.pop_front();
  device_->Prepare(Load(path));
}

void Audio::PlayOneShot(ClipId clip, float volume) {
  if (clip != 0) device_->PlayOneShot(clip, Clamp01(volume));
}

void Audio::PlayMusic(ClipId clip, float volume, const void* owner) {
  if (clip == 0) return;
  musicOwner_ = owner;
  device_->PlayMusic(clip, Clamp01(volume));
}

void Audio::StopMusic(const void* owner) {
  if (!MusicOwnedBy(owner)) return;
  musicOwner_ = nullptr;
  device_->StopMusic();
}

void Audio::SetMusicVolume(float volume, const void* owner) {
  if (MusicOwnedBy(owner)) device_->SetMusicVolume(Clamp01(volume));
}

void Audio::SetSoundVolume(float volume) {
  soundVolume_ = Clamp01(volume);
  device_->SetSoundVolume(soundVolume_);
}

}  // namespace engine
