#include "engine/backend/sdl/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::sdl {

namespace {
constexpr int kChannels = 24;  // a cascade can start a dozen effects within a second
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
  device->channelVolume_.assign(kChannels, 1.0f);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio driver ") + (driver ? driver : "?"));
  return device;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (Clip& c : clips_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // As the window does: the last user of SDL shuts it down whole.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

SdlMixerAudioDevice::Clip* SdlMixerAudioDevice::Find(ClipId clip) {
  if (clip <= 0 || clip > static_cast<ClipId>(clips_.size())) return nullptr;
  return &clips_[static_cast<std::size_t>(clip - 1)];
}

Mix_Chunk* SdlMixerAudioDevice::Chunk(ClipId clip) {
  Clip* c = Find(clip);
  if (!c || c->undecodable) return nullptr;
  if (!c->chunk) {
    c->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(c->bytes.data(), static_cast<int>(c->bytes.size())), 1);
    if (!c->chunk) {
      c->undecodable = true;
      Log::Warning("audio: clip \"" + c->path + "\" does not decode: " + Mix_GetError());
    }
  }
  return c->chunk;
}

bool SdlMixerAudioDevice::Decoded(ClipId clip) const {
  return clip > 0 && clip <= static_cast<ClipId>(clips_.size()) &&
         clips_[static_cast<std::size_t>(clip - 1)].chunk != nullptr;
}

ClipId SdlMixerAudioDevice::LoadClip(const std::string& path, const std::filesystem::path& file) {
  // A missing file is told apart first: SDL's file opener leaks a little when the open fails.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning("audio: clip \"" + path + "\" has no file " + file.string());
    return 0;
  }
  auto bytes = ReadFile(file);
  if (!bytes || bytes->empty()) {
    Log::Warning("audio: clip \"" + path + "\" cannot be read from " + file.string());
    return 0;
  }
  // Opening it as a stream reads its headers only: what is not a sound is refused here, at no
  // cost of decoding it.
  Mix_Music* probe = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (!probe) {
    Log::Warning("audio: clip \"" + path + "\" does not load: " + Mix_GetError());
    return 0;
  }
  Mix_FreeMusic(probe);
  clips_.push_back(Clip{path, std::move(*bytes)});
  return static_cast<ClipId>(clips_.size());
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
  Clip* c = Find(clip);
  if (!c) return;
  StopMusic();
  music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(c->bytes.data(), static_cast<int>(c->bytes.size())), 1);
  if (!music_) {
    Log::Warning("audio: music \"" + c->path + "\" does not play: " + Mix_GetError());
    return;
  }
  Mix_VolumeMusic(MixVolume(volume));
  Mix_PlayMusic(music_, -1);
}

void SdlMixerAudioDevice::StopMusic() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
}

void SdlMixerAudioDevice::SetMusicVolume(float volume) {
  Mix_VolumeMusic(MixVolume(volume));
}

void SdlMixerAudioDevice::SetSoundVolume(float volume) {
  soundVolume_ = volume;
  // Effects already sounding follow at once, each keeping its own share.
  for (int ch = 0; ch < static_cast<int>(channelVolume_.size()); ++ch)
    Mix_Volume(ch, MixVolume(channelVolume_[ch] * soundVolume_));
}

}  // namespace engine::sdl
