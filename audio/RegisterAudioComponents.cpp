/*
 * Ties type names to the audio component classes, so that a component can be made from its name in
 * data.
 */
#include "audio/RegisterAudioComponents.h"

#include "audio/AudioManager.h"
#include "audio/BackgroundMusic.h"
#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "audio/SpriteSwapper.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

void RegisterAudioComponents() {
  engine::ComponentRegistry::Register<engine::AudioSource>("AudioSource");
  engine::ComponentRegistry::Register<AudioManager>("AudioManager");
  engine::ComponentRegistry::Register<BackgroundMusic>("BackgroundMusic");
  engine::ComponentRegistry::Register<SpriteSwapper>("SpriteSwapper");
  // The shared base AudioSwitchButton is not registered: it is abstract, so only its subclasses
  // can be created.
  engine::ComponentRegistry::Register<MusicButton>("MusicButton");
  engine::ComponentRegistry::Register<SoundButton>("SoundButton");
}
