#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/SdlMixerAudioDevice.h"
#include "engine/core/Resources.h"
#include "tests/support/TestSupport.h"

namespace {

// The mixer on SDL's dummy driver (set by the test environment): clips decode and play, and bad
// files are refused, without speakers.
TEST(SdlMixerDevice, LoadsAndPlaysTheShippedClipsAndRefusesABadFile) {
  std::string error;
  auto device = engine::sdl::SdlMixerAudioDevice::Open(error);
  if (!device) GTEST_SKIP() << error;
  auto swap = engine::Resources::Locate("Sounds/swap", {".wav"});
  auto music = engine::Resources::Locate("Sounds/Music/play", {".wav"});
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
  const auto bad = dir.Write("bad.wav", "not a sound");
  EXPECT_EQ(device->LoadClip("bad", bad), 0);
  EXPECT_EQ(device->LoadClip("none", dir / "none.wav"), 0);
}

}  // namespace
