/*
 * Plays out the end of a won level on timed sequences and a per-frame counter. Configure keeps the
 * widget paths, Awake binds them, and SetResult must have stored the result before Start, which
 * picks the coin and record branches and launches the sequences. These run side by side on their
 * own delays, sharing the bound handles and the three score numbers that Update moves towards
 * their target. Leaving goes through the next button, which prepares the map before the scene
 * transition begins.
 */
#include "ui/UIWinPopup.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "economy/ads/Analytics.h"
#include "economy/ads/ConfigAdsManager.h"
#include "economy/ads/RateRules.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Animator.h"
#include "engine/render/Graphic.h"
#include "scenes/flow/SceneTransition.h"
#include "ui/AnimatedButton.h"
#include "ui/LevelEndRules.h"

namespace {

// Null when the object is gone or carries no Text, so callers can write to a widget the scene
// lacks without checking first.
engine::Text* TextOf(engine::ObjectHandle h) {
  engine::GameObject* o = h.Get();
  return o ? o->GetComponent<engine::Text>() : nullptr;
}
void SetText(engine::ObjectHandle h, const std::string& value) {
  if (engine::Text* t = TextOf(h)) t->text = value;
}
void Show(engine::ObjectHandle h, bool shown) {
  if (engine::GameObject* o = h.Get()) o->SetActive(shown);
}

}  // namespace

// The sign is set apart first, so the grouping counts digits only. A comma goes in wherever the
// digits left are a multiple of three: 1234567 gets one before the 2 (six left) and one before the
// 5 (three left), giving 1,234,567. The k > 0 test keeps 123 from becoming ,123.
std::string UIWinPopup::FormatNumber(long long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  if (value < 0) out.push_back('-');
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');  // thousands
    out.push_back(digits[k]);
  }
  return out;
}

void UIWinPopup::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "fAnimationTime", fAnimationTime);
  engine::ReadSetting(s, "duration", duration);
  engine::ReadSetting(s, "coinPrefab", coinPrefab);
}

// Needs the paths kept by Configure. coinText and objTargetCoin are not bound here, as they lie
// outside the popup; FindCoinBar looks them up in Start.
void UIWinPopup::Awake() {
  auto bind = [&](const std::string& key, engine::ObjectHandle& h) { paths_.Bind(Object(), key, h); };
  bind("txCurLevel", txCurLevel);
  bind("txCurScore1", txCurScore1);
  bind("txCurScore2", txCurScore2);
  bind("txBestScore", txBestScore);
  bind("objGroupCurScore", objGroupCurScore);
  bind("objGroupBestScore", objGroupBestScore);
  bind("objImgNewRecord", objImgNewRecord);
  bind("bonusText", bonusText);
  bind("buttonText", buttonText);
  bind("star1", star1);
  bind("star2", star2);
  bind("star3", star3);
  bind("star1_active", star1_active);
  bind("star2_active", star2_active);
  bind("star3_active", star3_active);
  bind("objFireWork", objFireWork);
  bind("toMap", toMap);
  bind("nextButton", nextButton);
  bind("objCoin", objCoin);
  bind("objCoinTrans", objCoinTrans);
  if (auto* next = engine::ComponentOf<AnimatedButton>(nextButton))
    next->AddListener([this] {
      // Checked before MapAutoPopup, which has no such test itself: a second press must not ask
      // for another ad. MapAutoPopup has to come first, because OnClickBtn_Next sets the flag and
      // starts leaving the scene.
      if (leaving_) return;
      MapAutoPopup();
      OnClickBtn_Next();
    });
}

void UIWinPopup::MapAutoPopup() {
  // A level that asks for a rating has shown the player enough already.
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline(); ads && !rate::IsShowRateAtLevel(level_))
    ads->ShowInterstitialAds(ShowAdsMenu::Win);
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  SetAutoPopupAfter(level_);
}

void UIWinPopup::OnClickBtn_Next() {
  if (leaving_) return;
  leaving_ = true;
  if (AudioManager* audio = engine::Find<AudioManager>()) audio->ButtonClickAudio();
  if (auto* transition = engine::ComponentOf<SceneTransition>(toMap)) transition->PerformTransition();
}

// Only stores the values. Start compares them once to choose its branches, so a later call would
// not switch between the record and the plain score layout.
void UIWinPopup::SetResult(int level, int score, int stars, int bestScore, int bonusStatus) {
  level_ = level;
  m_iCurScore = score;
  stars_ = stars;
  m_iBestScore = bestScore;
  bonusStatus_ = bonusStatus;
}

void UIWinPopup::Start() {
  SetText(txCurLevel, "Level " + std::to_string(level_));
  Show(star1_active, false);
  Show(star2_active, false);
  Show(star3_active, false);
  StartSequence(ShowStars(), "ShowStars");
  ConfigGameManager* config = engine::Find<ConfigGameManager>();
  const int bonus = config ? config->bonus3Star : 0;
  // Has to run before the coin texts are set: until then coinText points at nothing and SetText
  // would silently drop the number.
  FindCoinBar();
  const int coins = GameData::GetPlayerCoin();
  // With a balance of 500 and a bonus of 50, the bar shows 450 at first and counts up to 500.
  if (stars_ == 3 && bonusStatus_ == 0) {
    // The bonus is already in the balance: the counter starts without it and counts it in as the
    // coins arrive.
    SetText(coinText, std::to_string(coins - bonus));
    StartSequence(CoinFlights(), "CoinFlights");
    SetText(bonusText, std::string("+").append(std::to_string(bonus)));
    StartSequence(StartUpdateNumberCoin(coins - bonus, coins), "StartUpdateNumberCoin");
  } else if (bonusStatus_ == 1 || bonusStatus_ == -1) {
    SetText(bonusText, "0");
    SetText(coinText, std::to_string(coins));
  }
  // The best score is the one from before this play, and the test is strict: equalling 12,000 with
  // 12,000 is no new record.
  if (m_iBestScore < m_iCurScore) {
    ShowNewRecord();
    StartSequence(FireWork(2.0f), "FireWork");
  } else {
    ShowCurScore();
  }
  if (level_ == ConfigGameManager::MAX_LEVEL) SetText(buttonText, "Close");
  // A purchase in the coin shop opened from the coin bar shows at once, ending the bonus count.
  const engine::Ref<UIWinPopup> self(this);
  // The listener holds a Ref and resolves it on each event, since the popup may be gone by then.
  // The running count is stopped before the new balance is written, or its next frame would
  // overwrite it.
  coinListener_ = GetWorld().Service<engine::GameEvents>().AddListener(
      [self](std::string_view type, const nlohmann::json& fields) {
        UIWinPopup* popup = self.Get();
        if (!popup || type != "coins") return;
        popup->StopSequence("StartUpdateNumberCoin");
        SetText(popup->coinText, std::to_string(fields.value("value", 0)));
      });
  if (config) ++config->m_iNumLevelPlayed;
  if (ConfigAdsManager* ads = engine::Find<ConfigAdsManager>()) ads->AnalyticLogEvent_WIN(level_);
  const int opens = analytics_text::CountOpenGame();
  if (Analytics* a = engine::Find<Analytics>())
    a->Progression("complete", "WIN_LEVEL_" + std::to_string(level_),
                   "OPEN_GAME_COUNT_" + std::to_string(opens), {}, &m_iCurScore);
}

void UIWinPopup::OnEnable() {
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline()) ads->ShowBanner(true);
}

void UIWinPopup::OnDestroy() {
  if (coinListener_) GetWorld().Service<engine::GameEvents>().RemoveListener(coinListener_);
  coinListener_ = 0;
}

void UIWinPopup::FindCoinBar() {
  // The coin bar is the play scene's, shown by the board as the popup opens.
  if (engine::GameObject* bar = GetWorld().Find("CoinBar")) {
    if (engine::GameObject* amount = bar->FindChild("Coin Amount")) coinText = amount->Handle();
    if (engine::GameObject* button = bar->FindChild("BtnShopCoin")) objTargetCoin = button->Handle();
  }
}

// Starts eight flights 0.1 s apart, from 1.5 s to 2.2 s, without waiting for a coin to land. There
// is no pause after the last.
engine::Sequence UIWinPopup::CoinFlights() {
  co_await engine::Seconds(1.5);
  for (int k = 0; k < 8; ++k) {
    StartSequence(FlyTargetToTopBar(), "FlyTargetToTopBar");
    if (k < 7) co_await engine::Seconds(0.1);
  }
}

engine::Sequence UIWinPopup::FlyTargetToTopBar() {
  co_await engine::FixedStep();
  // Comes before the checks below, so the bonus text appears even when no coin can fly.
  Show(bonusText, true);
  engine::GameObject* coin = objCoin.Get();
  engine::GameObject* parent = objCoinTrans.Get();
  engine::GameObject* target = objTargetCoin.Get();
  const engine::Prefab* prefab = coinPrefab.empty() ? nullptr : engine::Prefab::Get(coinPrefab);
  if (!coin || !parent || !target || !prefab) co_return;
  engine::GameObject* copy = prefab->Instantiate(GetWorld(), parent);
  copy->SetPosition(coin->Position());
  const engine::Vec3 from = coin->Position(), to = target->Position();
  // The curves run over the flight's share from 0 to 1. By 0.2, which is 0.13 s into the 0.65 s
  // flight, the coin has swung 1 right and 0.5 down, and then it heads for the button.
  engine::AnimationCurve x, y;
  x.AddKey(0, from.x);
  x.AddKey(0.2f, from.x + 1);
  x.AddKey(1, to.x);
  y.AddKey(0, from.y);
  y.AddKey(0.2f, from.y - 0.5f);
  y.AddKey(1, to.y);
  const engine::ObjectHandle flying = copy->Handle();
  float elapsed = 0;
  for (;;) {
    co_await engine::FixedStep();
    elapsed += GetWorld().GetTime().fixedDeltaTime;
    // Resolved anew on each step, because the coin may be destroyed between two steps; the flight
    // then just ends.
    engine::GameObject* c = flying.Get();
    if (!c) co_return;
    const float d = elapsed / 0.65f;
    if (d >= 1) {
      GetWorld().Destroy(c);
      if (AudioManager* audio = engine::Find<AudioManager>()) audio->CoinAddAudio();
      co_return;
    }
    c->SetPosition({x.Evaluate(d), y.Evaluate(d), 0});
  }
}

// From 450 to 500 over 0.25 s, the text reads 470 after 0.1 s (k = 0.4). The clamp stops a long
// frame from overshooting, and a duration of zero goes straight to the final value.
engine::Sequence UIWinPopup::StartUpdateNumberCoin(int from, int to) {
  co_await engine::Seconds(2.0);
  // Counted in steps of the frame, ending on the balance itself.
  float t = 0;
  while (t < duration) {
    co_await engine::NextFrame();
    t += GetWorld().GetTime().deltaTime;
    const float k = std::min(1.0f, t / duration);
    SetText(coinText, std::to_string(from + static_cast<int>(std::lround((to - from) * k))));
  }
  SetText(coinText, std::to_string(to));
}

// The stars light 1.0, 1.5 and 2.0 s after the start, as far as the result reaches. The audio
// manager is looked up again after each wait instead of keeping a pointer across it.
engine::Sequence UIWinPopup::ShowStars() {
  co_await engine::Seconds(1.0);
  AudioManager* audio = engine::Find<AudioManager>();
  if (stars_ >= 1) {
    Show(star1_active, true);
    if (audio) audio->Star1Audio();
  }
  if (stars_ >= 2) {
    co_await engine::Seconds(0.5);
    Show(star2_active, true);
    if ((audio = engine::Find<AudioManager>())) audio->Star2Audio();
  }
  if (stars_ >= 3) {
    co_await engine::Seconds(0.5);
    Show(star3_active, true);
    if ((audio = engine::Find<AudioManager>())) audio->Star3Audio();
  }
  co_await engine::Seconds(1.0);
  co_await engine::Seconds(1.0);
}

void UIWinPopup::ShowNewRecord() {
  Show(objGroupBestScore, false);
  Show(objGroupCurScore, true);
  Show(objImgNewRecord, true);
  ShowScores();
}

void UIWinPopup::ShowCurScore() {
  Show(objGroupBestScore, true);
  Show(objGroupCurScore, true);
  Show(objImgNewRecord, false);
  ShowScores();
}

void UIWinPopup::ShowScores() {
  SetText(txBestScore, FormatNumber(m_iBestScore));
  // Draws the current number at once, so the score texts hold a real value during the half second
  // before the count.
  ShowNumber();
  // Both wait equally long, and the reset must take effect before the addition: the other way
  // round, the target would end at 0 and the score would never count up.
  StartSequence(SetNumberValue(0, 0.5f), "SetNumberValue");
  StartSequence(AddToNumber(static_cast<float>(m_iCurScore), 0.5f), "AddToNumber");
}

engine::Sequence UIWinPopup::SetNumberValue(float value, float delay) {
  co_await engine::Seconds(delay);
  fInitialNumber = fCurrentNumber;
  fDesiredNumber = value;
}

engine::Sequence UIWinPopup::AddToNumber(float value, float delay) {
  co_await engine::Seconds(delay);
  // The start is taken again at the moment the target changes, because Update derives its pace
  // from the distance between the two.
  fInitialNumber = fCurrentNumber;
  fDesiredNumber += value;
}

engine::Sequence UIWinPopup::FireWork(float delay) {
  co_await engine::Seconds(delay);
  if (engine::GameObject* fx = objFireWork.Get()) {
    fx->SetActive(true);
    if (auto* p = fx->GetComponent<engine::ParticleEffect>()) p->Play();
  }
  if (engine::GameObject* record = objImgNewRecord.Get())
    if (auto* animator = record->GetComponent<engine::Animator>()) animator->Play("Kylucmoi");
}

void UIWinPopup::Update() {
  // Exact comparison of floats works here because the last step assigns the target itself.
  if (fCurrentNumber == fDesiredNumber) return;
  // A constant pace from where the count started: the whole count takes 1 / fAnimationTime s.
  const float step = fAnimationTime * GetWorld().GetTime().deltaTime * (fDesiredNumber - fInitialNumber);
  const bool up = fDesiredNumber > fCurrentNumber;
  fCurrentNumber += step;
  // Passing the target in either direction lands on it. At a score of 12,000 and a pace of 1, a
  // frame of 0.02 s adds 240. A zero step could never arrive, so it jumps to the target too.
  if (step == 0 || (up && fCurrentNumber > fDesiredNumber) || (!up && fCurrentNumber < fDesiredNumber))
    fCurrentNumber = fDesiredNumber;
  ShowNumber();
}

void UIWinPopup::ShowNumber() {
  const std::string shown = FormatNumber(static_cast<long long>(std::floor(fCurrentNumber)));
  SetText(txCurScore1, shown);
  SetText(txCurScore2, shown);
}
