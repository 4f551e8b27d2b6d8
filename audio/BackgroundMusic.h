#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

// The looping music of a scene, on the object's audio source. Its volume follows the music
// switch; FadeIn/FadeOut ramp it over `time` seconds while the switch is on. Settings: "clip"
// (else the track named after the scene, "Sounds/Music/play" for "3.PlayScene", when there is
// one), "fadeInOnStart", "time".
class BackgroundMusic : public engine::Component {
 public:
  enum class Fade { In = 0, Out = 1 };

  static inline thread_local BackgroundMusic* Instance = nullptr;
  engine::AudioSource* m_audioSource = nullptr;
  float time = 1;
  std::string clip;
  bool fadeInOnStart = false;

  ~BackgroundMusic() override;
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

  void FadeIn();
  void FadeOut();

  // The music resource a scene plays when its BackgroundMusic names none.
  static std::string TrackOfScene(std::string_view scene);

 private:
  static bool MusicOn();
  void StartFade(Fade fade);
  engine::Sequence FadeSequence(Fade fade);
};
