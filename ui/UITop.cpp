/*
 * Runs the top of the play screen: level number, score, moves left, the star gauge and the cake
 * picture. Start copies the level's moves and star scores into fields, and the later updates
 * depend on those copies. Score and gauge changes are animated over a shared duration, while the
 * move count is changed at once in its field and only its label may lag behind. The gauge and its
 * star marks use the same position mapping, so the fill meets a mark exactly at that star's score.
 */
#include "ui/UITop.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/descreamove.h"

void UITop::Configure(const nlohmann::json& s) {
  // Widget paths, relative to this object; bound when it wakes.
  paths_.Keep(s);
  engine::ReadSetting(s, "duration", duration);
}

void UITop::Bind() {
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("levelText", levelText);
  bind("scoreText", scoreText);
  bind("movesText", movesText);
  bind("progess", progess);
  bind("cake", cake);
  bind("progressStar1", progressStar1);
  bind("progressStar2", progressStar2);
  bind("progressStar3", progressStar3);
  bind("pSlide1", pSlide1);
  bind("pSlide2", pSlide2);
  bind("pSlide3", pSlide3);
  bind("GetStar1", GetStar1);
  bind("GetStar2", GetStar2);
  bind("GetStar3", GetStar3);
}

void UITop::Awake() {
  Bind();
}

void UITop::SetText(engine::ObjectHandle h, const std::string& text) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->text = text;
}

// Pads with zeros on the left up to numOfVar characters: 7 with 4 gives 0007, while 12345 with 4
// stays whole.
std::string UITop::LevelConvertString(int level, int numOfVar) {
  std::string s = std::to_string(level);
  if (static_cast<int>(s.size()) < numOfVar) s.insert(0, static_cast<std::size_t>(numOfVar) - s.size(), '0');
  return s;
}

void UITop::Start() {
  const PlayingLevel* playing = PlayingLevel::Find();
  // Without a played level the fields and widgets keep their earlier values.
  if (!playing) return;
  const LevelData* level = &playing->Data();
  SetText(levelText, LevelConvertString(playing->Number(), 4));
  SetText(scoreText, "0");
  moves = level->moves;
  ShowMoves();
  star1 = level->score1Star;
  star2 = level->score2Star;
  star3 = level->score3Star;
  if (auto* bar = engine::ComponentOf<engine::Image>(progess)) bar->fillAmount = 0;
  // Kept because UpdateProgressBar builds further sprite names from it. The last number in the
  // name is the stars reached plus one, so cake 3 starts as cake_3_1 and becomes cake_3_4 at three
  // stars.
  cakeNumber_ = level->cake;
  if (auto* c = engine::ComponentOf<engine::Image>(cake))
    c->sprite = ConfigGameManager::Cake("cake_" + std::to_string(cakeNumber_) + "_1");
  if (auto* s = engine::ComponentOf<engine::Slider>(pSlide3)) s->SetValue(1);
  // Without a third star score there is no scale to place the other two marks on, so they stay
  // where the layout has them.
  if (star3 > 0) {
    const Marks marks = MarkPositions(star1, star2, star3);
    if (auto* s = engine::ComponentOf<engine::Slider>(pSlide1)) s->SetValue(marks.first);
    if (auto* s = engine::ComponentOf<engine::Slider>(pSlide2)) s->SetValue(marks.second);
  }
}

// Places each mark at its share of the third star's score, but keeps the marks at least
// kMinMarkGap from each other and from both ends. The second is settled first because it limits
// the first. With a gap of 0.1, stars at 100, 200 and 4000 would fall at 0.025 and 0.05 and are
// moved to 0.1 and 0.2. The gap must not exceed a third, or the lower bound of the first clamp
// would pass its upper one.
UITop::Marks UITop::MarkPositions(int star1, int star2, int star3) {
  if (star3 <= 0) return {0, 0, 1};
  const float second =
      std::clamp(static_cast<float>(star2) / static_cast<float>(star3), 2 * kMinMarkGap, 1 - kMinMarkGap);
  const float first =
      std::clamp(static_cast<float>(star1) / static_cast<float>(star3), kMinMarkGap, second - kMinMarkGap);
  return {first, second, 1};
}

// Maps a score to the gauge in three straight pieces between the marks, since marks that were
// moved apart no longer match a plain share of the top score. With stars at 100, 200 and 4000 and
// marks at 0.1, 0.2 and 1, a score of 150 gives 0.15, and 2100 lies halfway along the last piece
// and gives 0.2 + 0.8 * 0.5 = 0.6.
float UITop::GaugePosition(int score, int star1, int star2, int star3) {
  if (star3 <= 0) return 0;
  const Marks m = MarkPositions(star1, star2, star3);
  const float scores[4] = {0, static_cast<float>(star1), static_cast<float>(star2),
                           static_cast<float>(star3)};
  const float at[4] = {0, m.first, m.second, m.third};
  const float s = static_cast<float>(score);
  for (int k = 1; k < 4; ++k)
    if (s <= scores[k] || k == 3) {
      // Two equal star scores leave a piece with no width; it counts as complete, which avoids
      // dividing by zero. Scores above the third star also land in the last piece, and the clamp
      // holds them at 1.
      const float span = scores[k] - scores[k - 1];
      const float t = span > 0 ? (s - scores[k - 1]) / span : 1;
      return std::clamp(at[k - 1] + (at[k] - at[k - 1]) * t, 0.0f, 1.0f);
    }
  return 1;
}

void UITop::UpdateScoreAmount(int score) {
  engine::GameObject* text = scoreText.Get();
  if (!text) return;
  const engine::ObjectHandle h = scoreText;
  // The score of the last count that finished, not the number on the label at this moment.
  const int from = start;
  // Several counts may run at once; each shows its own blend, and the last to end stays.
  GetWorld().Tweens().ValueTo(
      text, static_cast<float>(from), static_cast<float>(score),
      {.time = duration,
       .ease = engine::Ease::Linear,
       .onComplete =
           [this, h, score] {
             // Written from the integer, since the running value is a float cut down to a whole
             // number and may miss the exact score.
             SetText(h, std::to_string(score));
             start = score;
           },
       .onUpdate = [this, h](float v) { SetText(h, std::to_string(static_cast<int>(v))); },
       .cosmetic = true});
}

// Greets the highest star the score has reached, once, and moves the gauge on every call. With
// stars at 1000, 2000 and 3000, a score of 2500 gives reached = 2: the second mark turns gold, its
// effect plays and the cake takes the sprite ending in _3.
void UITop::UpdateProgressBar(int score) {
  if (star1 > 0 && score >= star1) {
    const int reached = score >= star3 ? 3 : score >= star2 ? 2 : 1;
    bool* greeted[3] = {&greeting1, &greeting2, &greeting3};
    const engine::ObjectHandle marks[3] = {progressStar1, progressStar2, progressStar3};
    const engine::ObjectHandle effects[3] = {GetStar1, GetStar2, GetStar3};
    // The flag is set before the effects, and later calls at the same star go straight on to the
    // gauge. Each widget is looked up separately, so a missing one does not hold back the others.
    if (!*greeted[reached - 1]) {
      *greeted[reached - 1] = true;
      if (auto* c = engine::ComponentOf<engine::Image>(cake)) {
        c->sprite = ConfigGameManager::Cake("cake_" + std::to_string(cakeNumber_) + "_" +
                                            std::to_string(reached + 1));
        GetWorld().Tweens().PunchScale(&c->Object(), {0.5f, 0.5f, 0}, {.time = 2});
      }
      if (auto* m = engine::ComponentOf<engine::Image>(marks[reached - 1]))
        m->sprite = engine::SpriteOfPrefab(ConfigGameManager::ProgressGoldStar());
      if (auto* fx = engine::ComponentOf<engine::ParticleEffect>(effects[reached - 1])) fx->Play();
    }
  }
  // The plain share of the third star's score. It can exceed 1 and ignores the spacing of the
  // marks, unlike the fill below.
  progress = star3 > 0 ? static_cast<float>(score) / static_cast<float>(star3) : 0;
  if (auto* bar = engine::ComponentOf<engine::Image>(progess)) {
    const engine::ObjectHandle h = progess;
    // Starts from the fill shown now, so a new score in mid-animation carries on without a jump.
    // The callback holds a handle and looks the image up each time, as it may be destroyed before
    // the animation ends.
    GetWorld().Tweens().ValueTo(&bar->Object(), bar->fillAmount, GaugePosition(score, star1, star2, star3),
                                {.name = "ProgressFill",
                                 .time = duration,
                                 .ease = engine::Ease::Linear,
                                 .onUpdate =
                                     [h](float v) {
                                       if (auto* b = engine::ComponentOf<engine::Image>(h))
                                         b->fillAmount = engine::Clamp01(v);
                                     },
                                 .cosmetic = true});
  }
}

void UITop::ShowMoves() {
  SetText(movesText, std::to_string(moves));
}

void UITop::Punch() {
  if (engine::GameObject* o = movesText.Get())
    if (auto* p = o->GetComponent<descreamove>()) p->punch();
}

void UITop::Ring() {
  engine::GameObject* text = movesText.Get();
  const engine::Prefab* ring = engine::Prefab::Get(ConfigGameManager::RingExplosion());
  if (!text || !ring) return;
  // Created without a parent and placed at the label's world position, so it does not move or
  // scale with the top bar.
  engine::GameObject* fx = ring->Instantiate(GetWorld(), nullptr);
  fx->SetPosition(text->Position());
  // A played effect lives as long as its particles.
  GetWorld().Tweens().ValueTo(fx, 0, 1,
                              {.time = 1.5f,
                               .onComplete =
                                   [handle = fx->Handle()] {
                                     // The tween drives no value and serves only as a timer of 1.5
                                     // seconds. The handle covers an effect that was destroyed
                                     // earlier, for instance along with its scene.
                                     if (engine::GameObject* o = handle.Get()) o->GetWorld().Destroy(o);
                                   },
                               .cosmetic = true});
}

// Takes one move off but never goes below zero. The ring plays even when no moves are left, while
// the label's punch is kept for a plain move that leaves some: going from 1 to 0 does not punch.
void UITop::DecreaseMoves(bool effect) {
  if (effect) Ring();
  if (moves <= 0) return;
  --moves;
  ShowMoves();
  if (moves > 0 && !effect) Punch();
}

void UITop::InsCrease(bool effect) {
  if (effect) Ring();
  const int from = moves;
  // The field gets the new total at once and only the label counts up: with 3 moves and 5 extra,
  // moves is 8 while the text runs from 3 to 8. Five is the fallback when the scene has no config.
  moves += engine::Find<ConfigGameManager>() ? engine::Find<ConfigGameManager>()->plusMoves : 5;
  UpdateMoveAmount(moves, from);
  Punch();
}

// Sets the count to five whatever was left, where InsCrease adds to it, and shows it without
// counting.
void UITop::Set5Moves() {
  Ring();
  moves = 5;
  ShowMoves();
}

// Animates the label only; the caller has already changed moves. The final text is written from
// the integer target, so it does not depend on the last animated value.
void UITop::UpdateMoveAmount(int target, int from) {
  engine::GameObject* text = movesText.Get();
  if (!text) return;
  const engine::ObjectHandle h = movesText;
  GetWorld().Tweens().ValueTo(
      text, static_cast<float>(from), static_cast<float>(target),
      {.time = duration,
       .ease = engine::Ease::Linear,
       .onComplete = [this, h, target] { SetText(h, std::to_string(target)); },
       .onUpdate = [this, h](float v) { SetText(h, std::to_string(static_cast<int>(v))); },
       .cosmetic = true});
}
