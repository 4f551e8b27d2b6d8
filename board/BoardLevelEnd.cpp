/*
 * Takes a level from its last move to its stored result and closing popup. EndOfMove picks the
 * ending from the moves left and the level's completion: bonus play first, the win popup at once,
 * or the lose popup. The bonus play spends the remaining moves on cookies, sets off the special
 * pieces and then closes like a direct win, with SaveLevelInfo settling stars, coins and storage
 * and ShowWinPopup showing them. The sequences run across many frames, so they hold handles or
 * Refs and look an object up again after a wait.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardObserver.h"
#include "board/Item.h"
#include "board/LevelLoader.h"
#include "board/Node.h"
#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/platform/Preferences.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/TapToSkip.h"
#include "ui/UIWinPopup.h"
#include "ui/UITop.h"

// The sequences that end a level: the decision at the end of a move, the pre-win play, storing
// the result, the win and lose popups, and the praise and five-moves animations.

namespace {
UITop* TopBar(engine::World& w) { return w.FindComponent<UITop>(); }
}  // namespace

engine::GameObject* Board::OpenPopup(const std::string& templateName) {
  if (observer) observer->OnPopup(templateName);
  // A scene may give the board an opener for a popup (an object of that name with a PopupOpener);
  // otherwise the template is taken from the popup folder.
  PopupOpener* opener = nullptr;
  if (engine::GameObject* o = Object().FindChild(templateName)) opener = o->GetComponent<PopupOpener>();
  if (!opener) {
    // The fallback opener sits on the board's own object and is reused, so its prefab is set again
    // each time. An opener found on a child keeps the prefab it already has.
    opener = Object().GetComponent<PopupOpener>();
    if (!opener) opener = Object().AddComponent<PopupOpener>();
    opener->popupPrefab = popupFolder + templateName;
  }
  return opener->OpenPopup();
}

// Looks the open popup up by its instance name: "CompletedPopup" becomes "CompletedPopup(Clone)".
// When there is none, nothing happens.
void Board::ClosePopup(const std::string& templateName) {
  if (engine::GameObject* o = GetWorld().Find(templateName + "(Clone)"))
    if (auto* popup = o->GetComponent<Popup>()) popup->Close();
}

namespace {
// Level 0 is the play scene opened directly: it has no stored result.
bool Stored(int level) { return level >= 1 && level <= ConfigGameManager::MAX_LEVEL; }
}  // namespace

int Board::StoredBestScore(int level) const { return Stored(level) ? GameData::GetLevelScore(level) : 0; }

// With 3 moves left and the level not completed, no branch runs and play goes on. Completed with 3
// left starts the bonus play; completed with 0 left wins directly, as no moves remain to spend;
// not completed with 0 left is a loss.
void Board::EndOfMove() {
  if (moveLeft > 0 && IsLevelCompleted()) {
    PreWinAutoPlay();
  } else if (moveLeft == 0 && !IsLevelCompleted()) {
    SetState(GAME_STATE::OPENING_POPUP);
    OpenPopup("LosePopup");
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupLoseAudio();
    levelEnded = true;
    if (observer) observer->OnEnd(false, score, 0, 0);
  } else if (moveLeft == 0) {
    SetState(GAME_STATE::OPENING_POPUP);
    // The popup can be started before the save because it reads the stars and the bonus status
    // only after its waits of 0.6 and 0.3 seconds.
    StartSequence(ShowWinPopup(0.6f), "ShowWinPopup");
    SaveLevelInfo(false);
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupWinAudio();
  }
}

// ---- Praise and the five extra moves ----

void Board::ShowInspiringPopup() {
  // The upper bound is exclusive, so this gives 0, 1 or 2. The number picks both the name in
  // InspiringPopup and the sound below, so the two orders must stay in step.
  const int which = engine::Random::Range(0, 3);
  StartSequence(InspiringPopup(which), "InspiringPopup");
  if (AudioManager* audio = engine::Find<AudioManager>()) {
    if (which == 0)
      audio->amazingAudio();
    else if (which == 1)
      audio->exellentAudio();
    else
      audio->greatAudio();
  }
}

engine::Sequence Board::InspiringPopup(int which) {
  static const char* const kNames[3] = {"AmazingPopup", "ExcellentPopup", "GreatPopup"};
  if (showingInspiringPopup) co_await engine::NextFrame();
  showingInspiringPopup = true;
  OpenPopup(kNames[which]);
  co_await engine::Seconds(0.7);
  if (engine::GameObject* o = GetWorld().Find(std::string(kNames[which]) + "(Clone)"))
    if (auto* p = o->GetComponent<Popup>()) p->Closed();
  co_await engine::Seconds(1.0);
  showingInspiringPopup = false;
}

engine::Vec3 Board::MovesCounterPosition() {
  if (UITop* top = TopBar(GetWorld()))
    if (engine::GameObject* moves = top->movesText.Get()) return moves->Position();
  // No top bar: the counter's place above the board.
  return Object().Position() + engine::Vec3{2.5f, CalculateFirstNodePosition().y + 1.5f, 0};
}

// The counter rises at 1.2 seconds because the flight started here waits 0.5 and travels 0.6, so
// it lands at about 1.1.
engine::Sequence Board::Plus5MovesPopup() {
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) config->beginFiveMoves = false;
  StartSequence(FlyPlus5moveToTopBar(), "FlyPlus5moveToTopBar");
  co_await engine::Seconds(1.2);
  if (UITop* top = TopBar(GetWorld())) top->InsCrease(true);
}

engine::Sequence Board::FlyPlus5moveToTopBar() {
  engine::World& w = GetWorld();
  const engine::Prefab* prefab = objPlus5MovesPrefab.empty() ? nullptr : engine::Prefab::Get(objPlus5MovesPrefab);
  if (!prefab) co_return;
  engine::GameObject* canvas = m_canvas.Get();
  if (!canvas) canvas = w.Find("CanvasUITop");
  engine::GameObject* copy = prefab->Instantiate(w, canvas);
  const engine::ObjectHandle handle = copy->Handle();
  co_await engine::FixedStep();
  co_await engine::Seconds(0.5);
  // The copy may have been destroyed during a wait, so it is fetched through the handle again
  // after each one, and the sequence ends once it is gone.
  copy = handle.Get();
  if (!copy) co_return;
  const engine::Vec3 from = copy->Position();
  const engine::Vec3 to = MovesCounterPosition();
  engine::AnimationCurve cx, cy;
  // Each axis gets three keys: the start, a random detour at 0.2 and the goal at 1. In a flight of
  // 0.6 seconds the detour is reached after 0.12. It lies up to 2 to either side and up to 1 below
  // the start, which bends the path.
  cx.AddKey(0, from.x);
  cx.AddKey(0.2f, from.x + engine::Random::Range(-2.0f, 2.0f));
  cx.AddKey(1, to.x);
  cy.AddKey(0, from.y);
  cy.AddKey(0.2f, from.y + engine::Random::Range(-1.0f, 0.0f));
  cy.AddKey(1, to.y);
  double elapsed = 0;
  while (true) {
    co_await engine::FixedStep();
    copy = handle.Get();
    if (!copy) co_return;
    elapsed += w.GetTime().fixedDeltaTime;
    const float d = static_cast<float>(elapsed / 0.6);
    copy->SetPosition({cx.Evaluate(d), cy.Evaluate(d), 0});
    if (d >= 1) break;
  }
  if (auto* fx = copy->GetComponentInChildren<engine::ParticleEffect>()) fx->Play();
  co_await engine::Seconds(2.0);
  if (engine::GameObject* o = handle.Get()) w.Destroy(o);
}

// ---- Pre-win play ----

std::vector<Item*> Board::GetRandomItems(int number) {
  // Draws without repeats, since a chosen cookie leaves the candidates. With too few cookies, say
  // 8 asked for and 5 on the board, all 5 are returned.
  std::vector<Item*> candidates, chosen;
  for (Item* it : GetListItems())
    if (it && it->node && it->IsCookie()) candidates.push_back(it);
  while (static_cast<int>(chosen.size()) < number && !candidates.empty()) {
    const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
    chosen.push_back(candidates[static_cast<std::size_t>(k)]);
    candidates.erase(candidates.begin() + k);
  }
  return chosen;
}

std::vector<Item*> Board::GetAllSpecialItems() const {
  std::vector<Item*> out;
  for (Item* it : GetListItems())
    if (it && (it->type == ITEM_TYPE::COOKIE_RAINBOW || IsBreaker(it->type))) out.push_back(it);
  return out;
}

void Board::PreWinAutoPlay() { StartSequence(PreWinAutoPlaySequence(), "PreWinAutoPlay"); }

// The caller destroys the piece 0.1 seconds after starting this, so the piece is read only before
// the first wait. The effect arrives after 0.2 seconds and is removed at 0.5.
engine::Sequence Board::BonusFlyEff(engine::Ref<Item> target) {
  const engine::Prefab* prefab = objEffBonusPrefab.empty() ? nullptr : engine::Prefab::Get(objEffBonusPrefab);
  Item* it = target.Get();
  if (!prefab || !it) co_return;
  engine::GameObject* fx = prefab->Instantiate(GetWorld(), nullptr);
  fx->SetPosition(MovesCounterPosition());
  GetWorld().Tweens().MoveTo(fx, it->Object().Position(), {.time = 0.2f});
  const engine::ObjectHandle handle = fx->Handle();
  co_await engine::Seconds(0.5);
  if (engine::GameObject* o = handle.Get()) GetWorld().Destroy(o);
}

// Runs in stages: the completed popup, one cookie destroyed per move left, then rounds of blasts
// until no special piece remains. Once the skip flag is seen, the sequence waits a second, hands
// over to ProgressTaptoSkip and returns, so the closing steps at the bottom do not run a second
// time.
engine::Sequence Board::PreWinAutoPlaySequence() {
  engine::World& w = GetWorld();
  movesLeftAtCompletion = moveLeft;
  HideHint();
  dropTime = 1;
  SetState(GAME_STATE::OPENING_POPUP);
  co_await engine::Seconds(0.5);
  OpenPopup("CompletedPopup");
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupCompletedAudio();
  co_await engine::Seconds(0.5);
  ClosePopup("CompletedPopup");
  if (LevelLoader* level = engine::Find<LevelLoader>()) level->SetFull_CookieAndCookieWeight();
  // Worked out before the loop below lowers moveLeft: with a score of 1200 and 5 moves left, a
  // skip ends on 1200 + 480 = 1680.
  m_iLevelScoreIfSkip = score + moveLeft * 96;
  if (engine::GameObject* skip = objTapToSkip.Get()) {
    if (auto* tap = skip->GetComponent<TapToSkip>()) {
      const engine::Ref<Board> owner(this);
      // The callback may outlive the board, so it holds a Ref. It only raises the flag; the
      // sequence acts on it at its next test.
      tap->onTap = [owner] {
        if (Board* b = owner.Get()) b->m_bSkipedLevelCompleteProgress = true;
      };
    }
    skip->SetActive(true);
  }
  co_await engine::Seconds(0.5);

  SetState(GAME_STATE::PRE_WIN_AUTO_PLAYING);
  std::vector<engine::Ref<Item>> cookies;
  // Kept as Refs because an earlier blast may remove a cookie chosen here. Such a cookie is passed
  // over without spending a move.
  for (Item* it : GetRandomItems(moveLeft)) cookies.emplace_back(it);
  float flight = 0.25f;
  for (auto& ref : cookies) {
    if (m_bSkipedLevelCompleteProgress) {
      co_await engine::Seconds(1.0);
      ProgressTaptoSkip();
      co_return;
    }
    Item* cookie = ref.Get();
    if (!cookie) continue;
    cookie->SetRandomNextType();
    cookie->nextSound = false;
    SetMoveLeft(moveLeft - 1);
    if (UITop* top = TopBar(w)) top->DecreaseMoves(true);
    // A gold star flies in an arc from the moves counter to the cookie.
    const engine::Prefab* starPrefab = engine::Prefab::Get(ConfigGameManager::StarGold());
    engine::GameObject* star = starPrefab ? starPrefab->Instantiate(w, nullptr) : nullptr;
    const engine::ObjectHandle starHandle = star ? star->Handle() : engine::ObjectHandle{};
    const engine::Vec3 from = MovesCounterPosition();
    const engine::Vec3 to = cookie->Object().Position();
    // Each star flies faster than the last: 0.23 seconds, then 0.21, down to 0.05 from the tenth
    // on. The floor also keeps the division by flight away from zero.
    flight = std::max(0.05f, flight - 0.02f);
    double t = 0;
    while (t < flight) {
      co_await engine::NextFrame();
      t += w.GetTime().deltaTime;
      const float u = engine::Clamp01(static_cast<float>(t / flight));
      if (engine::GameObject* s = starHandle.Get())
        s->SetPosition(engine::Lerp(from, to, u) + engine::Vec3{1, 1, 0} * std::sin(std::numbers::pi_v<float> * u));
      if (m_bSkipedLevelCompleteProgress) {
        if (engine::GameObject* s = starHandle.Get()) w.Destroy(s);
        co_await engine::Seconds(1.0);
        ProgressTaptoSkip();
        co_return;
      }
    }
    if (engine::GameObject* s = starHandle.Get()) w.Destroy(s);
    StartSequence(BonusFlyEff(ref), "BonusFlyEff");
    co_await engine::Seconds(0.1);
    if (Item* c = ref.Get()) c->Destroy(false);
  }
  co_await engine::Seconds(0.5);
  // The inner loop uses up the special pieces now on the board. Any that are there after the match
  // cascade start another round.
  while (!GetAllSpecialItems().empty()) {
    if (m_bSkipedLevelCompleteProgress) {
      co_await engine::Seconds(1.0);
      ProgressTaptoSkip();
      co_return;
    }
    while (true) {
      auto specials = GetAllSpecialItems();
      if (specials.empty()) break;
      if (m_bSkipedLevelCompleteProgress) {
        co_await engine::Seconds(1.0);
        ProgressTaptoSkip();
        co_return;
      }
      Item* pick = specials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(specials.size())))];
      if (const LevelLoader* level = engine::Find<LevelLoader>();
          level && pick->type == ITEM_TYPE::COOKIE_RAINBOW)
        pick->DestroyItemsSameColor(level->RandomColor());
      pick->Destroy(false);
      co_await engine::PollWhile(this, &Board::IsDestroying);
      co_await engine::EndOfFrame();
      Drop();
      co_await engine::PollWhile(this, &Board::IsDropping);
      co_await engine::EndOfFrame();
    }
    // One match cascade, run to its end.
    co_await DestroyMatches();
  }
  // Polls by hand rather than with PollWhile, so that a skip can still end the wait.
  while (destroyingItems > 0) {
    if (m_bSkipedLevelCompleteProgress) {
      co_await engine::Seconds(1.0);
      ProgressTaptoSkip();
      co_return;
    }
    co_await engine::Seconds(engine::kPollInterval);
  }
  co_await engine::EndOfFrame();
  co_await engine::PollWhile(this, &Board::IsDropping);
  co_await engine::EndOfFrame();
  co_await engine::Seconds(1.0);
  SetState(GAME_STATE::OPENING_POPUP);
  if (engine::GameObject* skip = objTapToSkip.Get()) skip->SetActive(false);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupWinAudio();
  SaveLevelInfo(false);
  StartSequence(ShowWinPopup(0.6f), "ShowWinPopup");
}

void Board::ProgressTaptoSkip() {
  engine::Log::Info("bonus play skipped: score " + std::to_string(m_iLevelScoreIfSkip));
  SetState(GAME_STATE::OPENING_POPUP);
  // The score must be set before SaveLevelInfo, which derives the stars and the stored result from
  // it. Points earned so far in the bonus play are replaced by this sum, not added to it.
  SetScore(m_iLevelScoreIfSkip);
  if (engine::GameObject* skip = objTapToSkip.Get()) skip->SetActive(false);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupWinAudio();
  SaveLevelInfo(false);
  StartSequence(ShowWinPopup(0.6f), "ShowWinPopup");
}

// ---- The result ----

void Board::SaveLevelInfo(bool bIsLose) {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!loader || !config) return;
  const LevelLoader& level = *loader;
  // Reaching a threshold exactly earns its star: with thresholds of 1000, 2000 and 3000, a score
  // of 1999 gives 1 star and 2000 gives 2.
  star = score < level.score1Star ? 0 : score < level.score2Star ? 1 : score < level.score3Star ? 2 : 3;
  ClientGameController* controller = engine::Find<ClientGameController>();
  PlayerUserInfor* me = controller ? controller->pMe.get() : nullptr;
  int bonusCoins = 0;
  // A level without a stored result has no mark to pay the bonus only once: it pays none.
  const bool hadBonus = !Stored(LevelName) || (me && me->get_BonusStatus(LevelName));
  if (hadBonus || bIsLose) {
    m_iBonusStatus = 1;
  } else if (star == 1 || star == 2) {
    m_iBonusStatus = 1;
  } else if (star == 3) {
    bonusCoins = config->bonus3Star;
    GameData::SavePlayerCoin(GameData::GetPlayerCoin() + bonusCoins);
    if (me && Stored(LevelName)) me->set_BonusStatus(LevelName, true);
    m_iBonusStatus = 0;
  }
  // Only a strictly higher score is stored, so an equal or lower one leaves the saved stars alone.
  if (Stored(LevelName) && GameData::GetLevelScore(LevelName) < score) GameData::SaveLevelStatistics(LevelName, score, star);
  engine::Log::Info("level " + std::to_string(LevelName) + (bIsLose ? " lost" : " won") + ": score " +
                    std::to_string(score) + ", stars " + std::to_string(star));
  levelEnded = true;
  if (observer) observer->OnEnd(!bIsLose, score, star, bonusCoins);
}

engine::Sequence Board::ShowWinPopup(float fTime) {
  if (engine::GameObject* timeline = objTimeLineEnd.Get()) timeline->SetActive(true);
  co_await engine::Seconds(fTime);
  if (engine::GameObject* bg = objBackGround.Get()) bg->SetLayer(5);
  co_await engine::Seconds(0.3);
  if (engine::GameObject* coins = objCoinBar.Get()) coins->SetActive(true);
  if (engine::GameObject* popup = OpenPopup("WinPopup"))
    if (auto* win = popup->GetComponent<UIWinPopup>()) win->SetResult(LevelName, score, star, m_iCurBestScore, m_iBonusStatus);
}

bool Board::IsShowRateAtLevel(int level) const {
  // A stored 1 turns the question off for every level. Otherwise the level must match an entry
  // exactly: 50 asks, 51 does not.
  if (engine::Preferences::GetInt("SetNerverRate", 0) == 1) return false;
  static constexpr int kLevels[] = {20, 50, 100, 150, 200, 250, 300, 350, 400, 450,
                                    550, 600, 650, 700, 750, 800, 850, 900, 950, 999};
  return std::find(std::begin(kLevels), std::end(kLevels), level) != std::end(kLevels);
}

engine::Sequence Board::ShowMenuRate() {
  co_await engine::Seconds(1.0);
  if (engine::GameObject* rate = objMenuRate.Get()) {
    rate->SetAsLastSibling();
    rate->SetActive(true);
  }
}
