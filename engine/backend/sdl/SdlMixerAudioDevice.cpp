#include "engine/backend/sdl/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
constexpr int kMusicChannel = 0;  // reserved: Mix_PlayChannel(-1, ...) never picks it
constexpr int kChannels = 24;     // a cascade can start a dozen effects within a second
int MixVolume(float v) {
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
  device->open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  device->channelVolume_.assign(kChannels, 1.0f);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio driver ") + (driver ? driver : "?"));
  return device;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // As the window does: the last user of SDL shuts it down whole.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Mix_Chunk* SdlMixerAudioDevice::Chunk(ClipId clip) const {
  if (clip <= 0 || clip > static_cast<ClipId>(chunks_.size())) return nullptr;
  return chunks_[clip - 1];
}

ClipId SdlMixerAudioDevice::LoadClip(const std::string& path, const std::filesystem::path& file) {
  // A missing file is told apart first: SDL's file opener leaks a little when the open fails.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning("audio: clip \"" + path + "\" has no file " + file.string());
    return 0;
  }
  // The file is closed here rather than by the mixer, which forgets to when it cannot decode it.
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    Log::Warning("audio: clip \"" + path + "\" does not load: " + Mix_GetError());
    return 0;
  }
  chunks_.push_back(chunk);
  return static_cast<ClipId>(chunks_.size());
}

void SdlMixerAudioDevice::PlayOneShot(ClipId clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk || soundVolume_ <= 0) return;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return;  // every channel busy: this one is dropped
  if (channel < static_cast<int>(channelVolume_.size())) channelVolume_[channel] = volume;
  Mix_Volume(channel, MixVolume(volume * soundVolume_));
}

void SdlMixerAudioDevice::PlayMusic(ClipId clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  Mix_HaltChannel(kMusicChannel);
  Mix_Volume(kMusicChannel, MixVolume(volume));
  Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlMixerAudioDevice::StopMusic() {
  Mix_HaltChannel(kMusicChannel);
}

void SdlMixerAudioDevice::SetMusicVolume(float volume) {
  Mix_Volume(kMusicChannel, MixVolume(volume));
}

void SdlMixerAudioDevice::SetSoundVolume(float volume) {
  soundVolume_ = volume;
  // Effects already sounding follow at once, each keeping its own share.
  for (int ch = kMusicChannel + 1; ch < static_cast<int>(channelVolume_.size()); ++ch)
    Mix_Volume(ch, MixVolume(channelVolume_[ch] * soundVolume_));
}

}  // namespace engine::sdl
