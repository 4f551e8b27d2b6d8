/*
 * Checks that the music and sound switches keep the volumes, the button pictures and the stored
 * profile in step. A test opens a GameRun, builds a scene in it and presses buttons, then reads
 * the recorder, the images and iSound or iMusic. Opening another GameRun on the same data
 * directory shows what was really stored. The later tests turn to the music itself: its fades, its
 * end with the scene and the track chosen from a scene name.
 */
#include <gtest/gtest.h>

#include "audio/BackgroundMusic.h"
#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "audio/SpriteSwapper.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Graphic.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audiotest::GameRun;

// Holds borrowed pointers into the run's world, so it is usable only while that GameRun lives and
// the objects have not been destroyed.
struct Scene {
  BackgroundMusic* music = nullptr;
  MusicButton* musicButton = nullptr;
  SoundButton* soundButton = nullptr;
  SpriteSwapper* musicPicture = nullptr;
  SpriteSwapper* soundPicture = nullptr;
};

// Gives the object an image and a swapper with the sprite names "on" and "off", so a test can read
// the picture's state as a plain word through ImageOf.
SpriteSwapper* Picture(engine::GameObject* o) {
  o->AddComponent<engine::Image>();
  auto* s = o->AddComponent<SpriteSwapper>();
  s->enabledSprite = "on";
  s->disabledSprite = "off";
  return s;
}

// A scene with music and the two switches of a settings popup.
Scene OpenScene(GameRun& run) {
  Scene s;
  engine::World& w = run.World();
  engine::GameObject* m = w.CreateObject("BackgroundMusic");
  // The clip is named before the frame that starts the scene, because the music begins in that
  // frame.
  m->AddComponent<engine::AudioSource>()->clip = "Sounds/Music/play";
  s.music = m->AddComponent<BackgroundMusic>();
  engine::GameObject* mb = w.CreateObject("MusicButton");
  s.musicPicture = Picture(mb);
  s.musicButton = mb->AddComponent<MusicButton>();
  engine::GameObject* sb = w.CreateObject("SoundButton");
  s.soundPicture = Picture(sb);
  s.soundButton = sb->AddComponent<SoundButton>();
  run.rt.Frame();  // Start
  return s;
}

// Needs an Image on the swapper's own object, which Picture adds.
const std::string& ImageOf(SpriteSwapper* s) {
  return s->Object().GetComponent<engine::Image>()->sprite;
}

// One data directory lasts for a whole test, so runs opened one after another share their
// settings.
class Switches : public ::testing::Test {
 protected:
  testsupport::ScopedDataDirectory data;
};

TEST_F(Switches, SoundOffSilencesEffectsAtOnceKeepsMusicAndSurvivesARestart) {
  {
    GameRun run;
    Scene s = OpenScene(run);
    EXPECT_TRUE(s.soundButton->m_on);
    EXPECT_EQ(run.Recorder().MusicPath(), "Sounds/Music/play");
    s.soundButton->Press();
    EXPECT_FALSE(s.soundButton->m_on);
    EXPECT_EQ(run.World().Service<engine::Audio>().SoundVolume(), 0.0f);
    EXPECT_EQ(ImageOf(s.soundPicture), "off");
    run.audio->SwapAudio();
    run.audio->CookieCrushAudio();
    EXPECT_EQ(run.Recorder().CountOf("Sounds/swap", false), 0);
    EXPECT_EQ(run.Recorder().CountOf("Sounds/cookieCrush", false), 0);
    EXPECT_EQ(run.Recorder().MusicPath(), "Sounds/Music/play") << "music keeps playing";
    EXPECT_EQ(run.Recorder().MusicVolume(), 1.0f);
  }
  // The game started again on the same device: the switch is read back from the settings file.
  {
    // The first run ended with its block, so the 0 read here can only have come from the stored
    // settings.
    GameRun again;
    EXPECT_EQ(again.controller->pMe->iSound, 0);
    EXPECT_EQ(again.controller->pMe->iMusic, 1);
    Scene s = OpenScene(again);
    EXPECT_FALSE(s.soundButton->m_on);
    EXPECT_FALSE(s.soundPicture->IsEnabled());
    EXPECT_TRUE(s.musicButton->m_on);
    again.audio->SwapAudio();
    EXPECT_TRUE(again.Recorder().History().size() == 1 && again.Recorder().History()[0].music)
        << "only the music started";
    // And on again, stored too.
    s.soundButton->Press();
    again.audio->SwapAudio();
    EXPECT_EQ(again.Heard("Sounds/swap"), 1);
  }
  // A third start shows that switching the sound back on was stored too, not just applied to the
  // run that was open.
  GameRun third;
  EXPECT_EQ(third.controller->pMe->iSound, 1);
}

TEST_F(Switches, MusicOffAndOnRestoresFullVolumeAndIsStored) {
  {
    GameRun run;
    Scene s = OpenScene(run);
    s.musicButton->Press();
    EXPECT_EQ(run.Recorder().MusicVolume(), 0.0f);
    EXPECT_EQ(ImageOf(s.musicPicture), "off");
    run.audio->SwapAudio();
    EXPECT_EQ(run.Heard("Sounds/swap"), 1) << "effects are not the music switch's business";
    // Fades do nothing while the music is off.
    s.music->FadeIn();
    // Half a second would bring a working fade to about half volume, so a volume of 0 shows that
    // FadeIn was ignored.
    run.rt.RunFor(0.5);
    EXPECT_EQ(run.Recorder().MusicVolume(), 0.0f);
  }
  {
    GameRun run;
    EXPECT_EQ(run.controller->pMe->iMusic, 0);
    Scene s = OpenScene(run);
    EXPECT_EQ(run.Recorder().MusicVolume(), 0.0f) << "a new scene's music starts silent";
    EXPECT_FALSE(s.musicButton->m_on);
    s.musicButton->Press();
    EXPECT_EQ(run.Recorder().MusicVolume(), 1.0f);
    EXPECT_EQ(ImageOf(s.musicPicture), "on");
  }
  GameRun run;
  EXPECT_EQ(run.controller->pMe->iMusic, 1);
}

// Toggle flips m_on and stores the setting but not the picture; ToggleSprite flips m_on and the
// picture but stores nothing. After one of each, m_on is true while the picture is off and iMusic
// is 0.
TEST_F(Switches, ToggleAndToggleSpriteEachFlipOnceAndPressKeepsAllInAgreement) {
  GameRun run;
  Scene s = OpenScene(run);
  s.musicButton->Toggle();
  EXPECT_FALSE(s.musicButton->m_on);
  EXPECT_TRUE(s.musicPicture->IsEnabled()) << "Toggle leaves the picture alone";
  s.musicButton->ToggleSprite();
  EXPECT_TRUE(s.musicButton->m_on);
  EXPECT_FALSE(s.musicPicture->IsEnabled());
  EXPECT_EQ(run.controller->pMe->iMusic, 0) << "ToggleSprite stores nothing";
  // Press after the two are out of step: state, volume, setting and picture agree again.
  s.musicButton->Press();
  // Press flips m_on from true to false and makes the picture match it. Flipping the picture as
  // well would have turned it on, since it was already off.
  EXPECT_FALSE(s.musicButton->m_on);
  EXPECT_FALSE(s.musicPicture->IsEnabled());
  EXPECT_EQ(run.Recorder().MusicVolume(), 0.0f);
  EXPECT_EQ(run.controller->pMe->iMusic, 0);
}

TEST_F(Switches, FadesRampTheMusicOverOneSecond) {
  GameRun run;
  Scene s = OpenScene(run);
  s.music->FadeOut();
  run.rt.RunFor(0.5);
  const float half = run.Recorder().MusicVolume();
  // Halfway through the second the volume should be near 0.5; the wide bounds leave room for frame
  // steps. The next 0.6 s brings the total to 1.1 s, past the end of the fade, so the volume can
  // be compared exactly.
  EXPECT_GT(half, 0.35f);
  EXPECT_LT(half, 0.65f);
  run.rt.RunFor(0.6);
  EXPECT_EQ(run.Recorder().MusicVolume(), 0.0f);
  s.music->FadeIn();
  run.rt.RunFor(0.25);
  EXPECT_LT(run.Recorder().MusicVolume(), 0.4f);
  run.rt.RunFor(0.85);
  EXPECT_EQ(run.Recorder().MusicVolume(), 1.0f);
}

TEST_F(Switches, MusicStopsWithItsSceneAndTheNextSceneStartsItsOwn) {
  GameRun run;
  Scene s = OpenScene(run);
  EXPECT_EQ(BackgroundMusic::Instance, s.music);
  run.World().Destroy(&s.music->Object());
  // The music has stopped and Instance is null once this frame has run; s.music is not used again
  // after it.
  run.rt.Frame();
  EXPECT_TRUE(run.Recorder().MusicPath().empty());
  EXPECT_EQ(BackgroundMusic::Instance, nullptr);
  engine::GameObject* m = run.World().CreateObject("BackgroundMusic");
  m->AddComponent<engine::AudioSource>()->clip = "Sounds/Music/map";
  m->AddComponent<BackgroundMusic>();
  run.rt.Frame();
  EXPECT_EQ(run.Recorder().MusicPath(), "Sounds/Music/map");
}

// Needs no fixture or world, as the track follows from the name alone. The "_Test" suffix does not
// change the track, and an empty name gives an empty path.
TEST(BackgroundMusicTrack, ComesFromTheSceneName) {
  EXPECT_EQ(BackgroundMusic::TrackOfScene("3.PlayScene"), "Sounds/Music/play");
  EXPECT_EQ(BackgroundMusic::TrackOfScene("3.PlayScene_Test"), "Sounds/Music/play");
  EXPECT_EQ(BackgroundMusic::TrackOfScene("2.MapScene"), "Sounds/Music/map");
  EXPECT_EQ(BackgroundMusic::TrackOfScene("1.HomeScene"), "Sounds/Music/home");
  EXPECT_EQ(BackgroundMusic::TrackOfScene(""), "");
}

}  // namespace
