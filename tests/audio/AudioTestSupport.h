#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "data/ClientGameController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace audiotest {

// One run of the game: a headless world with the profile coordinator (which reads the sound
// switches from the data directory) and the audio manager. A second GameRun on the same data
// directory is the game started again.
struct GameRun {
  engine::HeadlessRuntime rt;
  ClientGameController* controller = nullptr;
  AudioManager* audio = nullptr;

  GameRun() {
    controller = rt.GetWorld().CreateObject("ClientGameController")->AddComponent<ClientGameController>();
    engine::GameObject* o = rt.GetWorld().CreateObject("AudioManager");
    audio = o->AddComponent<AudioManager>();
  }
  engine::World& World() { return rt.GetWorld(); }
  engine::SilentAudioDevice& Recorder() { return *World().Service<engine::Audio>().Recorder(); }
  int Heard(const std::string& clip) { return Recorder().CountOf(clip); }
};

}  // namespace audiotest
