/*
 * Drives a level from its opening popup to its result, working on the board it belongs to: the
 * board holds score, moves and state, while this part holds the scene handles, the skip flag and
 * the bonus status. BeginLevel arms the opening, and EndOfMove later chooses between bonus play,
 * win and loss. A loss can return to play through ContinueAfterLoss; a win passes through
 * SaveLevelInfo and ShowWinPopup. Configure has to run before FindSceneObjects, which turns the
 * paths it read into handles, and ReadBestScore before the result is saved.
 */
#include "board/BoardLevelFlow.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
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
#include "economy/ads/ConfigAdsManager.h"
#include "economy/ads/RateRules.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Animator.h"
#include "online/WWWServer.h"
#include "ui/FlightPath.h"
#include "ui/Popup.h"
#include "ui/TapToSkip.h"
#include "ui/UILosePopup.h"
#include "ui/UITop.h"
#include "ui/UIWinPopup.h"

// The sequences that frame a level: the opening target popup, the decision at the end of a move,
// the pre-win play, storing the result, the win and lose popups, and the praise and five-moves
// animations.

namespace {
// Searched for on each call and null when the scene has no top bar, so callers test the result.
UITop* TopBar(engine::World& w) {
  return w.FindComponent<UITop>();
}

// Level 0 is the play scene opened directly: it has no stored result.
bool Stored(int level) {
  return level >= 1 && level <= ConfigGameManager::MAX_LEVEL;
}
}  // namespace

// Only the paths are kept here; a key that is absent adds no entry, and its handle then stays
// empty.
void BoardLevelFlow::Configure(const nlohmann::json& s) {
  engine::ReadSetting(s, "objPlus5MovesPrefab", objPlus5MovesPrefab);
  engine::ReadSetting(s, "objEffBonusPrefab", objEffBonusPrefab);
  // Scene objects the level flow shows and hides, by path; found when the board starts.
  for (const char* key : {"objTapToSkip", "objCoinBar", "objMenuRate", "objBackGround", "objTimeLineEnd"}) {
    std::string path;
    if (engine::ReadSetting(s, key, path)) scenePaths_.emplace_back(key, path);
  }
}

void BoardLevelFlow::FindSceneObjects() {
  for (const auto& [key, path] : scenePaths_) {
    // These start hidden: find the (active) root, then the object under it, active or not.
    const auto slash = path.find('/');
    // For "Canvas/Win/Coins" the root is "Canvas" and the child path "Win/Coins". A path without a
    // slash is taken whole as the root. An object that is not found is passed over, which is why
    // the handles are tested wherever they are used.
    engine::GameObject* o = board_.GetWorld().Find(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1));
    if (!o) continue;
    const std::string k = key;
    if (k == "objTapToSkip")
      objTapToSkip = o->Handle();
    else if (k == "objCoinBar")
      objCoinBar = o->Handle();
    else if (k == "objMenuRate")
      objMenuRate = o->Handle();
    else if (k == "objBackGround")
      objBackGround = o->Handle();
    else if (k == "objTimeLineEnd")
      objTimeLineEnd = o->Handle();
  }
}

// Taken into a field early because SaveLevelInfo may overwrite the stored score before
// ShowWinPopup hands the previous best to the popup.
void BoardLevelFlow::ReadBestScore() {
  m_iCurBestScore = StoredBestScore(board_.LevelName);
}

void BoardLevelFlow::BeginLevel() {
  // Opens the target popup after 5 seconds if nothing else has called TargetPopup by then.
  board_.StartSequence(TargetPopupFallback(), "TargetPopupFallback");
  if (engine::GameObject* canvas = board_.GetWorld().Find("CanvasUITop")) m_canvas = canvas->Handle();
}

void BoardLevelFlow::HideTapToSkip() {
  if (engine::GameObject* skip = objTapToSkip.Get()) skip->SetActive(false);
}

int BoardLevelFlow::StoredBestScore(int level) const {
  return Stored(level) ? GameData::GetLevelScore(level) : 0;
}

// Only the four combinations of moves left and completion matter: 2 left and not completed does
// nothing, 2 left and completed starts the bonus play, 0 left and not completed loses, and 0 left
// and completed wins without bonus play.
void BoardLevelFlow::EndOfMove() {
  if (board_.moveLeft > 0 && board_.IsLevelCompleted()) {
    PreWinAutoPlay();
  } else if (board_.moveLeft == 0 && !board_.IsLevelCompleted()) {
    board_.SetState(GAME_STATE::OPENING_POPUP);
    OpenLosePopup();
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupLoseAudio();
    levelEnded = true;
    if (board_.observer) board_.observer->OnEnd(false, board_.score, 0, 0);
  } else if (board_.moveLeft == 0) {
    board_.SetState(GAME_STATE::OPENING_POPUP);
    // SaveLevelInfo on the next line fills in the stars and bonus status that this sequence reads
    // about 0.9 seconds later.
    board_.StartSequence(ShowWinPopup(0.6f), "ShowWinPopup");
    SaveLevelInfo(false);
    if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupWinAudio();
  }
}

void BoardLevelFlow::OpenLosePopup() {
  engine::GameObject* popup = board_.OpenPopup("LosePopup");
  auto* lose = popup ? popup->GetComponent<UILosePopup>() : nullptr;
  if (!lose) return;
  // The popup's actions hold a Ref, so pressing a button after the board is gone does nothing. The
  // second action is what records the loss through SaveLevelInfo; opening the popup alone stores
  // nothing.
  const engine::Ref<Board> owner(&board_);
  lose->SetBoardActions(
      [owner] {
        if (Board* b = owner.Get()) b->levelFlow.ContinueAfterLoss();
      },
      [owner] {
        if (Board* b = owner.Get()) b->levelFlow.SaveLevelInfo(true);
      },
      continuesBought, board_.GetString_TargetLeft());
}

// Undoes the loss step by step. The count is raised first, so a further loss passes the new number
// to its popup. Moves and state are restored before the no-move check is freed and Hint is called,
// so both work on a board that is in play again.
void BoardLevelFlow::ContinueAfterLoss() {
  // Five, not plusMoves: the continue's own number.
  ++continuesBought;
  levelEnded = false;
  board_.SetMoveLeft(5);
  if (UITop* top = TopBar(board_.GetWorld())) top->Set5Moves();
  board_.SetState(GAME_STATE::WAITING_USER_SWAP);
  // The check taken for good when the moves ran out is free again.
  board_.hints.RearmNoMoveCheck();
  board_.Hint();
  board_.ClosePopup("LosePopup");
}

// ---- The opening target popup ----

engine::Sequence BoardLevelFlow::TargetPopupFallback() {
  co_await engine::Seconds(5.0);
  TargetPopup();
}

void BoardLevelFlow::TargetPopup() {
  if (board_.m_bIsOpenTargetPopup) return;
  // Set before the sequence starts, so the 5 second fallback and an earlier call cannot both open
  // the popup.
  board_.m_bIsOpenTargetPopup = true;
  if (engine::GameObject* transition = board_.GetWorld().Find("TransitionCanvas"))
    board_.GetWorld().Destroy(transition);
  board_.StartSequence(StartTargetPopup(), "StartTargetPopup");
}

// Holds the board in OPENING_POPUP for 1.0 + 1.5 + 0.5 = 3 seconds, so swaps are awaited only once
// the target popup has been told to close.
engine::Sequence BoardLevelFlow::StartTargetPopup() {
  board_.SetState(GAME_STATE::OPENING_POPUP);
  co_await engine::Seconds(1.0);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupTargetAudio();
  board_.OpenPopup("TargetPopup");
  co_await engine::Seconds(1.5);
  board_.ClosePopup("TargetPopup");
  co_await engine::Seconds(0.5);
  board_.SetState(GAME_STATE::WAITING_USER_SWAP);
  const bool tutorial = board_.IsShowingTutorial();
  if (tutorial)
    board_.ShowTutorialStep();
  else
    board_.CheckNoMatch();
  if (const ConfigGameManager* config = engine::Find<ConfigGameManager>(); config && config->beginFiveMoves)
    board_.StartSequence(Plus5MovesPopup(), "Plus5MovesPopup");
  // A guided level keeps the screen to its guides; the banner comes when they end.
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline(); ads && !tutorial) ads->ShowBanner(true);
}

// ---- Praise and the five extra moves ----

void BoardLevelFlow::ShowInspiringPopup() {
  // Gives 0, 1 or 2, which selects the popup name and its matching sound.
  const int which = engine::Random::Range(0, 3);
  board_.StartSequence(InspiringPopup(which), "InspiringPopup");
  if (AudioManager* audio = engine::Find<AudioManager>()) {
    if (which == 0)
      audio->amazingAudio();
    else if (which == 1)
      audio->exellentAudio();
    else
      audio->greatAudio();
  }
}

// The popup is shown for 0.7 seconds before Closed is called, and the flag stays up for one second
// more.
engine::Sequence BoardLevelFlow::InspiringPopup(int which) {
  static const char* const kNames[3] = {"AmazingPopup", "ExcellentPopup", "GreatPopup"};
  if (board_.showingInspiringPopup) co_await engine::NextFrame();
  board_.showingInspiringPopup = true;
  board_.OpenPopup(kNames[which]);
  co_await engine::Seconds(0.7);
  if (engine::GameObject* o = board_.GetWorld().Find(std::string(kNames[which]) + "(Clone)"))
    if (auto* p = o->GetComponent<Popup>()) p->Closed();
  co_await engine::Seconds(1.0);
  board_.showingInspiringPopup = false;
}

engine::Vec3 BoardLevelFlow::MovesCounterPosition() {
  if (UITop* top = TopBar(board_.GetWorld()))
    if (engine::GameObject* moves = top->movesText.Get()) return moves->Position();
  // No top bar: the counter's place above the board.
  return board_.Object().Position() + engine::Vec3{2.5f, board_.CalculateFirstNodePosition().y + 1.5f, 0};
}

engine::Sequence BoardLevelFlow::Plus5MovesPopup() {
  // Cleared at once, because StartTargetPopup tests this flag and would otherwise announce the
  // extra moves again at the next level.
  if (ConfigGameManager* config = engine::Find<ConfigGameManager>()) config->beginFiveMoves = false;
  board_.StartSequence(FlyPlus5moveToTopBar(), "FlyPlus5moveToTopBar");
  // Long enough for the flight to land first: 0.5 seconds of waiting plus 0.6 of travel.
  co_await engine::Seconds(1.2);
  if (UITop* top = TopBar(board_.GetWorld())) top->InsCrease(true);
}

engine::Sequence BoardLevelFlow::FlyPlus5moveToTopBar() {
  engine::World& w = board_.GetWorld();
  const engine::Prefab* prefab =
      objPlus5MovesPrefab.empty() ? nullptr : engine::Prefab::Get(objPlus5MovesPrefab);
  // Without a prefab there is no flight, but Plus5MovesPopup still raises the counter.
  if (!prefab) co_return;
  engine::GameObject* canvas = m_canvas.Get();
  if (!canvas) canvas = w.Find("CanvasUITop");
  engine::GameObject* copy = prefab->Instantiate(w, canvas);
  const engine::ObjectHandle handle = copy->Handle();
  co_await engine::FixedStep();
  co_await engine::Seconds(0.5);
  copy = handle.Get();
  if (!copy) co_return;
  const engine::Vec3 from = copy->Position();
  const engine::Vec3 to = MovesCounterPosition();
  const FlightPath path(from, to);
  double elapsed = 0;
  while (true) {
    co_await engine::FixedStep();
    copy = handle.Get();
    if (!copy) co_return;
    elapsed += w.GetTime().fixedDeltaTime;
    // The share of the flight done, so 0.3 seconds gives 0.5. The position is set before the test,
    // so the step that reaches 1 is still shown.
    const float d = static_cast<float>(elapsed / 0.6);
    copy->SetPosition(path.At(d));
    if (d >= 1) break;
  }
  if (auto* fx = copy->GetComponentInChildren<engine::ParticleEffect>()) fx->Play();
  // Leaves the particles two seconds to play before the copy is removed.
  co_await engine::Seconds(2.0);
  if (engine::GameObject* o = handle.Get()) w.Destroy(o);
}

// ---- Pre-win play ----

std::vector<Item*> BoardLevelFlow::GetRandomItems(int number) {
  // Picks at random without repeats. A number above the count of cookies returns them all, and 0
  // returns an empty list.
  std::vector<Item*> candidates, chosen;
  for (Item* it : board_.GetListItems())
    if (it && it->node && it->IsCookie()) candidates.push_back(it);
  while (static_cast<int>(chosen.size()) < number && !candidates.empty()) {
    const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
    chosen.push_back(candidates[static_cast<std::size_t>(k)]);
    candidates.erase(candidates.begin() + k);
  }
  return chosen;
}

std::vector<Item*> BoardLevelFlow::GetAllSpecialItems() const {
  // Built afresh at each call, since every blast in the pre-win play changes which rainbows and
  // breakers are left.
  std::vector<Item*> out;
  for (Item* it : board_.GetListItems())
    if (it && (it->type == ITEM_TYPE::COOKIE_RAINBOW || IsBreaker(it->type))) out.push_back(it);
  return out;
}

void BoardLevelFlow::PreWinAutoPlay() {
  board_.StartSequence(PreWinAutoPlaySequence(), "PreWinAutoPlay");
}

// The piece is not touched after the first wait, because the caller destroys it while this effect
// is still on screen.
engine::Sequence BoardLevelFlow::BonusFlyEff(engine::Ref<Item> target) {
  const engine::Prefab* prefab = objEffBonusPrefab.empty() ? nullptr : engine::Prefab::Get(objEffBonusPrefab);
  Item* it = target.Get();
  if (!prefab || !it) co_return;
  engine::GameObject* fx = prefab->Instantiate(board_.GetWorld(), nullptr);
  fx->SetPosition(MovesCounterPosition());
  board_.GetWorld().Tweens().MoveTo(fx, it->Object().Position(), {.time = 0.2f});
  const engine::ObjectHandle handle = fx->Handle();
  co_await engine::Seconds(0.5);
  if (engine::GameObject* o = handle.Get()) board_.GetWorld().Destroy(o);
}

// Turns the moves left into a bonus, then ends the level. The skip flag is tested before each
// cookie, in each frame of a star's flight, before each special piece and while blasts finish.
// Every skip branch returns after ProgressTaptoSkip, so the level is saved and the win popup
// started just once.
engine::Sequence BoardLevelFlow::PreWinAutoPlaySequence() {
  engine::World& w = board_.GetWorld();
  movesLeftAtCompletion = board_.moveLeft;
  board_.HideHint();
  board_.dropTime = 1;
  board_.SetState(GAME_STATE::OPENING_POPUP);
  co_await engine::Seconds(0.5);
  board_.OpenPopup("CompletedPopup");
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupCompletedAudio();
  co_await engine::Seconds(0.5);
  board_.ClosePopup("CompletedPopup");
  if (LevelLoader* level = engine::Find<LevelLoader>()) level->SetFull_CookieAndCookieWeight();
  // Must be taken before the cookies use up moveLeft. A score of 800 with 3 moves left gives 800 +
  // 288 = 1088.
  m_iLevelScoreIfSkip = board_.score + board_.moveLeft * 96;
  if (engine::GameObject* skip = objTapToSkip.Get()) {
    if (auto* tap = skip->GetComponent<TapToSkip>()) {
      const engine::Ref<Board> owner(&board_);
      tap->onTap = [owner] {
        if (Board* b = owner.Get()) b->levelFlow.m_bSkipedLevelCompleteProgress = true;
      };
    }
    skip->SetActive(true);
  }
  co_await engine::Seconds(0.5);

  board_.SetState(GAME_STATE::PRE_WIN_AUTO_PLAYING);
  std::vector<engine::Ref<Item>> cookies;
  for (Item* it : GetRandomItems(board_.moveLeft)) cookies.emplace_back(it);
  float flight = 0.25f;
  for (auto& ref : cookies) {
    if (m_bSkipedLevelCompleteProgress) {
      co_await engine::Seconds(1.0);
      ProgressTaptoSkip();
      co_return;
    }
    Item* cookie = ref.Get();
    // A cookie destroyed by an earlier blast costs no move and gets no star.
    if (!cookie) continue;
    cookie->SetRandomNextType();
    cookie->nextSound = false;
    board_.SetMoveLeft(board_.moveLeft - 1);
    if (UITop* top = TopBar(w)) top->DecreaseMoves(true);
    // A gold star flies in an arc from the moves counter to the cookie.
    const engine::Prefab* starPrefab = engine::Prefab::Get(ConfigGameManager::StarGold());
    engine::GameObject* star = starPrefab ? starPrefab->Instantiate(w, nullptr) : nullptr;
    const engine::ObjectHandle starHandle = star ? star->Handle() : engine::ObjectHandle{};
    const engine::Vec3 from = MovesCounterPosition();
    const engine::Vec3 to = cookie->Object().Position();
    // Shortens each flight by 0.02 seconds until it reaches 0.05, so a long row of moves speeds
    // up: the fifth star takes 0.15 seconds.
    flight = std::max(0.05f, flight - 0.02f);
    double t = 0;
    while (t < flight) {
      co_await engine::NextFrame();
      t += w.GetTime().deltaTime;
      const float u = engine::Clamp01(static_cast<float>(t / flight));
      // The sine is 0 at both ends and 1 halfway, so the star strays by up to 1 in x and y and
      // still ends on the cookie. Without a star the timing stays the same.
      if (engine::GameObject* s = starHandle.Get())
        s->SetPosition(engine::Lerp(from, to, u) +
                       engine::Vec3{1, 1, 0} * std::sin(std::numbers::pi_v<float> * u));
      if (m_bSkipedLevelCompleteProgress) {
        // The star has to be removed here, as the return bypasses the removal after the loop.
        if (engine::GameObject* s = starHandle.Get()) w.Destroy(s);
        co_await engine::Seconds(1.0);
        ProgressTaptoSkip();
        co_return;
      }
    }
    if (engine::GameObject* s = starHandle.Get()) w.Destroy(s);
    board_.StartSequence(BonusFlyEff(ref), "BonusFlyEff");
    co_await engine::Seconds(0.1);
    if (Item* c = ref.Get()) c->Destroy(false);
  }
  co_await engine::Seconds(0.5);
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
      Item* pick =
          specials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(specials.size())))];
      // No swap chose a colour for this rainbow, so a random one of the level decides which pieces
      // go with it.
      if (const LevelLoader* level = engine::Find<LevelLoader>();
          level && pick->type == ITEM_TYPE::COOKIE_RAINBOW)
        pick->DestroyItemsSameColor(level->RandomColor());
      pick->Destroy(false);
      // Each blast is finished, then the drop, before the next piece is picked, so the list is
      // taken from a settled board.
      co_await engine::PollWhile(&board_, &Board::IsDestroying);
      co_await engine::EndOfFrame();
      board_.Drop();
      co_await engine::PollWhile(&board_, &Board::IsDropping);
      co_await engine::EndOfFrame();
    }
    // One match cascade, run to its end.
    co_await board_.DestroyMatches();
  }
  // A loop of its own instead of PollWhile, because the skip flag must be tested between polls.
  while (board_.destroyingItems > 0) {
    if (m_bSkipedLevelCompleteProgress) {
      co_await engine::Seconds(1.0);
      ProgressTaptoSkip();
      co_return;
    }
    co_await engine::Seconds(engine::kPollInterval);
  }
  co_await engine::EndOfFrame();
  co_await engine::PollWhile(&board_, &Board::IsDropping);
  co_await engine::EndOfFrame();
  co_await engine::Seconds(1.0);
  board_.SetState(GAME_STATE::OPENING_POPUP);
  HideTapToSkip();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupWinAudio();
  SaveLevelInfo(false);
  board_.StartSequence(ShowWinPopup(0.6f), "ShowWinPopup");
}

void BoardLevelFlow::ProgressTaptoSkip() {
  engine::Log::Info("bonus play skipped: score " + std::to_string(m_iLevelScoreIfSkip));
  board_.SetState(GAME_STATE::OPENING_POPUP);
  // Comes before the save, since stars and stored score are taken from board_.score. It overrides
  // whatever the bonus play had added.
  board_.SetScore(m_iLevelScoreIfSkip);
  HideTapToSkip();
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->PopupWinAudio();
  SaveLevelInfo(false);
  board_.StartSequence(ShowWinPopup(0.6f), "ShowWinPopup");
}

// ---- The result ----

void BoardLevelFlow::SaveLevelInfo(bool bIsLose) {
  const LevelLoader* loader = engine::Find<LevelLoader>();
  const ConfigGameManager* config = engine::Find<ConfigGameManager>();
  // Without a loader or config nothing is rated, paid, stored or reported.
  if (!loader || !config) return;
  const LevelLoader& level = *loader;
  // The tests are strict, so a score equal to score3Star earns 3 stars. The order of the tests
  // relies on rising thresholds.
  board_.star = board_.score < level.score1Star   ? 0
                : board_.score < level.score2Star ? 1
                : board_.score < level.score3Star ? 2
                                                  : 3;
  ClientGameController* controller = engine::Find<ClientGameController>();
  PlayerUserInfor* me = controller ? controller->pMe.get() : nullptr;
  int bonusCoins = 0;
  // A level without a stored result has no mark to pay the bonus only once: it pays none.
  const bool hadBonus = !Stored(board_.LevelName) || (me && me->get_BonusStatus(board_.LevelName));
  // The status goes to the win popup: 1 when no bonus is paid this time, 0 when three stars have
  // just earned the coins.
  if (hadBonus || bIsLose) {
    m_iBonusStatus = 1;
  } else if (board_.star == 1 || board_.star == 2) {
    m_iBonusStatus = 1;
  } else if (board_.star == 3) {
    bonusCoins = config->bonus3Star;
    GameData::SavePlayerCoin(GameData::GetPlayerCoin() + bonusCoins);
    // The mark makes hadBonus true for the next win on this level, so the coins are not paid
    // again.
    if (me && Stored(board_.LevelName)) me->set_BonusStatus(board_.LevelName, true);
    m_iBonusStatus = 0;
  }
  // A result that only equals the stored score changes nothing, so the saved stars go with the
  // first run to reach it.
  if (Stored(board_.LevelName) && GameData::GetLevelScore(board_.LevelName) < board_.score)
    GameData::SaveLevelStatistics(board_.LevelName, board_.score, board_.star);
  engine::Log::Info("level " + std::to_string(board_.LevelName) + (bIsLose ? " lost" : " won") + ": score " +
                    std::to_string(board_.score) + ", stars " + std::to_string(board_.star));
  levelEnded = true;
  if (board_.observer) board_.observer->OnEnd(!bIsLose, board_.score, board_.star, bonusCoins);
}

engine::Sequence BoardLevelFlow::ShowWinPopup(float fTime) {
  if (engine::GameObject* timeline = objTimeLineEnd.Get()) timeline->SetActive(true);
  co_await engine::Seconds(fTime);
  if (engine::GameObject* bg = objBackGround.Get()) bg->SetLayer(5);
  co_await engine::Seconds(0.3);
  if (engine::GameObject* coins = objCoinBar.Get()) coins->SetActive(true);
  if (engine::GameObject* popup = board_.OpenPopup("WinPopup"))
    if (auto* win = popup->GetComponent<UIWinPopup>())
      win->SetResult(board_.LevelName, board_.score, board_.star, m_iCurBestScore, m_iBonusStatus);
  // The rate question of a chosen level stands over the win popup a second after it opens.
  if (IsShowRateAtLevel(board_.LevelName)) board_.StartSequence(ShowMenuRate(), "ShowMenuRate");
  // Comes after SaveLevelInfo, which ran before the waits above, so a new best is already stored.
  // Only the level number is passed on.
  PostLevelScoretoServer();
}

void BoardLevelFlow::PostLevelScoretoServer() {
  // Only a level whose result is kept has a best result to post; the score server hears of it
  // only while a social login is active.
  if (Stored(board_.LevelName)) WWWServer::PostLevelResult(board_.LevelName);
}

bool BoardLevelFlow::IsShowRateAtLevel(int level) const {
  return rate::IsShowRateAtLevel(level);
}

engine::Sequence BoardLevelFlow::ShowMenuRate() {
  co_await engine::Seconds(1.0);
  if (engine::GameObject* rate = objMenuRate.Get()) {
    rate->SetAsLastSibling();
    rate->SetActive(true);
  }
}
