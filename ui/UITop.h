#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
class Image;
class Slider;
class ParticleEffect;
}  // namespace engine

// The play scene's top bar: level number, score with its three-star gauge and cake, moves left.
// Display only: the board keeps the real counters and calls the operations below. The widgets
// are children of this object, named by path in the scene settings (e.g. "Moves/Text").
class UITop : public engine::Component {
 public:
  engine::ObjectHandle levelText, scoreText, movesText, progess, cake;
  engine::ObjectHandle progressStar1, progressStar2, progressStar3;
  engine::ObjectHandle pSlide1, pSlide2, pSlide3;
  engine::ObjectHandle GetStar1, GetStar2, GetStar3;
  int star1 = 0, star2 = 0, star3 = 0;
  bool greeting1 = false, greeting2 = false, greeting3 = false;
  float progress = 0;
  float progress1 = 0.33f, progress2 = 0.66f, progress3 = 1;
  float duration = 0.5f;
  int start = 0;
  int moves = 0;

  void UpdateScoreAmount(int score);
  void UpdateProgressBar(int score);
  void DecreaseMoves(bool effect);
  void InsCrease(bool effect);
  void Set5Moves();
  void UpdateMoveAmount(int target, int from);
  static std::string LevelConvertString(int level, int numOfVar);
  // Where the star marks sit on the gauge (0 to 1): where their scores lie, but never closer to
  // each other, or to the gauge's full end, than kMinMarkGap, so two marks never touch.
  static constexpr float kMinMarkGap = 0.17f;
  struct Marks {
    float first, second, third;
  };
  static Marks MarkPositions(int star1, int star2, int star3);
  // How full the gauge is at a score: stretched piecewise between the marks, so that it reaches
  // each mark exactly when its star is earned.
  static float GaugePosition(int score, int star1, int star2, int star3);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  void Bind();
  void ShowMoves();
  void Punch();
  void Ring();
  void SetText(engine::ObjectHandle h, const std::string& text);
  engine::ChildPaths paths_;  // widget paths from the settings, bound when the object wakes
  int cakeNumber_ = 1;
};
