#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/backend/sdl/SdlMixerAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The mixer on SDL's dummy driver (set by the test environment): clips decode and play, and bad
// files are refused, without speakers.
TEST(SdlMixerDevice, LoadsAndPlaysTheShippedClipsAndRefusesABadFile) {
  std::string error;
  auto device = engine::sdl::SdlMixerAudioDevice::Open(error);
  if (!device) GTEST_SKIP() << error;
  auto swap = engine::Resources::Locate("Sounds/swap", {".ogg"});
  auto music = engine::Resources::Locate("Sounds/Music/play", {".ogg"});
  ASSERT_TRUE(swap && music);
  const engine::ClipId s = device->LoadClip("Sounds/swap", *swap);
  const engine::ClipId m = device->LoadClip("Sounds/Music/play", *music);
  EXPECT_GT(s, 0);
  EXPECT_GT(m, 0);
  EXPECT_NE(s, m);
  for (int k = 0; k < 40; ++k) device->PlayOneShot(s, 1);  // more than there are channels
  device->PlayMusic(m, 1);
  device->SetSoundVolume(0);
  device->SetMusicVolume(0.5f);
  device->StopMusic();
  device->PlayOneShot(0, 1);
  device->PlayOneShot(99, 1);

  testsupport::TempDir dir;
  const auto bad = dir.Write("bad.ogg", "OggS but not a sound");
  EXPECT_EQ(device->LoadClip("bad", bad), 0);
  EXPECT_EQ(device->LoadClip("none", dir / "none.ogg"), 0);
}

// Clips asked for ahead are decoded at the start of the following frames, one a frame in the order
// asked, so no frame decodes a handful at once; a missing one is told once and skipped; one that
// has played already is not decoded again. The recorder of a headless run is not asked at all.
TEST(SdlMixerDevice, PreparedClipsDecodeOneAFrameInTheOrderAsked) {
  std::string error;
  auto owned = engine::sdl::SdlMixerAudioDevice::Open(error);
  if (!owned) GTEST_SKIP() << error;
  engine::HeadlessRuntime rt;
  engine::Audio& audio = rt.GetWorld().Service<engine::Audio>();
  engine::sdl::SdlMixerAudioDevice& device = *owned;
  audio.SetDevice(std::move(owned));
  const engine::ClipId played = audio.Load("Sounds/drop");
  audio.PlayOneShot(played);
  ASSERT_TRUE(device.Decoded(played));

  engine::Log::Clear();
  for (const char* path : {"Sounds/swap", "Sounds/no_such_clip", "Sounds/drop", "Sounds/cookieCrush", ""})
    audio.Prepare(path);
  EXPECT_EQ(audio.Preparing(), 4u) << "an empty path is nothing to prepare";
  const engine::ClipId swap = audio.Load("Sounds/swap"), crush = audio.Load("Sounds/cookieCrush");
  EXPECT_FALSE(device.Decoded(swap)) << "not in the frame that asks";
  // Frame by frame: swap, the missing clip, drop (already decoded), the cookie crush.
  for (std::size_t frame = 1; frame <= 4; ++frame) {
    rt.Frame();
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(audio.Preparing(), 4 - frame);
    EXPECT_TRUE(device.Decoded(swap));
    EXPECT_EQ(device.Decoded(crush), frame == 4);
  }
  EXPECT_EQ(engine::Log::Count("no clip \"Sounds/no_such_clip\""), 1u);
  audio.PlayOneShot(crush);

  engine::HeadlessRuntime headless;
  engine::Audio& silent = headless.GetWorld().Service<engine::Audio>();
  silent.Prepare("Sounds/swap");
  EXPECT_EQ(silent.Preparing(), 0u);
}

// Every file of the sound folder decodes in the real mixer, and none is a WAV: the engine tries
// ".wav" first, so one left behind would be played instead of the shipped clip.
TEST(SdlMixerDevice, DecodesEveryShippedSound) {
  std::string error;
  auto device = engine::sdl::SdlMixerAudioDevice::Open(error);
  if (!device) GTEST_SKIP() << error;
  const fs::path folder = engine::Resources::Root() / "Sounds";
  int clips = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& file = entry.path();
    EXPECT_NE(file.extension(), ".wav") << file;
    if (file.extension() != ".ogg") continue;
    const std::string path =
        fs::relative(file, engine::Resources::Root()).replace_extension().generic_string();
    EXPECT_GT(device->LoadClip(path, file), 0) << path;
    // The device checks a clip's header only and decodes it when it plays: decode it whole here.
    Mix_Chunk* whole = Mix_LoadWAV(file.string().c_str());
    EXPECT_TRUE(whole && whole->alen > 0) << path << ": " << Mix_GetError();
    if (whole) Mix_FreeChunk(whole);
    ++clips;
  }
  EXPECT_GE(clips, 42) << "every clip of the audio manager and the three music loops";
}

// A music loop as the mixer holds it: interleaved 16-bit frames at the device's rate.
struct Decoded {
  std::vector<int16_t> samples;
  int channels = 0;
  int rate = 0;
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
  // The mean of the channels at a frame; frames wrap round, as the looping channel plays them.
  double At(long frame) const {
    const long n = static_cast<long>(Frames());
    const long f = ((frame % n) + n) % n;
    double sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[static_cast<size_t>(f * channels + c)];
    return sum / channels;
  }
};

Decoded Decode(const fs::path& file) {
  Decoded out;
  Uint16 format = 0;
  if (Mix_QuerySpec(&out.rate, &format, &out.channels) == 0 || format != AUDIO_S16SYS) return out;
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) return out;
  out.samples.resize(chunk->alen / sizeof(int16_t));
  std::memcpy(out.samples.data(), chunk->abuf, out.samples.size() * sizeof(int16_t));
  Mix_FreeChunk(chunk);
  return out;
}

// Tempo and length of every music loop, from the table of the sound folder's README, which the
// sound generator writes from the recipes themselves ("... 98 BPM, 16 bars |").
std::map<std::string, std::pair<int, int>> MusicTable() {
  std::ifstream in(engine::Resources::Root() / "Sounds" / "README.md");
  std::map<std::string, std::pair<int, int>> out;
  const std::regex row(R"(^\| `Sounds/Music/(\w+)\.ogg` \|.* (\d+) BPM, (\d+) bars \|$)");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, row)) out[m[1]] = {std::stoi(m[2]), std::stoi(m[3])};
  return out;
}

// A loop plays round and round on one channel: it must hold whole bars exactly (an encoder's
// padding or a lost tail would put the beat out of step at every turn), and the join from its
// last frame to its first must be no sharper than the sound either side of it (no click).
TEST(SdlMixerDevice, MusicLoopsHoldWholeBarsAndJoinWithoutAClick) {
  std::string error;
  auto device = engine::sdl::SdlMixerAudioDevice::Open(error);
  if (!device) GTEST_SKIP() << error;
  const auto table = MusicTable();
  ASSERT_EQ(table.size(), 3u) << "home, map and play in Sounds/README.md";
  for (const auto& [name, tempo] : table) {
    SCOPED_TRACE(name);
    auto file = engine::Resources::Locate("Sounds/Music/" + name, {".ogg"});
    ASSERT_TRUE(file);
    const Decoded loop = Decode(*file);
    ASSERT_GT(loop.channels, 0) << Mix_GetError();
    const auto [bpm, bars] = tempo;
    const double expected = bars * 4 * 60.0 / bpm * loop.rate;
    EXPECT_NEAR(static_cast<double>(loop.Frames()), expected, 2.0);

    const long n = static_cast<long>(loop.Frames());
    const long window = loop.rate / 200;  // 5 ms either side of the join
    double around = 0, edgeEnergy[2] = {0, 0};
    for (long f = n - window; f < n + window; ++f) {
      if (f != n - 1) around = std::max(around, std::abs(loop.At(f + 1) - loop.At(f)));
      edgeEnergy[f < n ? 1 : 0] += loop.At(f) * loop.At(f);
    }
    const double join = std::abs(loop.At(n) - loop.At(n - 1));
    EXPECT_LE(join, around) << "the step from the last frame to the first";
    // Neither end is silence that the loop would play as a gap.
    for (double e : edgeEnergy) EXPECT_GT(std::sqrt(e / window), 100.0);
  }
}

}  // namespace
