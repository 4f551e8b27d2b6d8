#include "ui/NewHelpController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "board/level/PlayingLevel.h"
#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "economy/ads/ConfigAdsManager.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/HelpBoard.h"

namespace {

using Record = NewHelpController::structDataHelp;

std::vector<uint8_t> Range(int from, int to) {
  std::vector<uint8_t> out;
  for (int c = from; c <= to; ++c) out.push_back(static_cast<uint8_t>(c));
  return out;
}
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::map<std::string, Record>& Records() {
  static const std::map<std::string, Record> all = [] {
    std::map<std::string, Record> r;
    r["arrLevel1_Step2"] = {{14, 5, 6, 7}, {}, {14, 5}};
    r["arrLevel2_Step1"] = {{30, 22, 31, 32, 33}, {}, {31, 22}};
    r["arrLevel2_Step2"] = {{31, 32, 33, 42}, {}, {42, 33}};
    r["arrLevel3_Step1"] = {{14, 22, 20, 21, 30, 38}, {}, {14, 22}};
    r["arrLevel3_Step2"] = {{46, 38, 45, 47}, {}, {38, 46}};
    r["arrLevel3_Step3"] = {{26, 18, 17, 19, 10, 2}, {}, {26, 18}};
    r["arrLevel3_Step4"] = {{34, 26, 33, 35}, {}, {26, 34}};
    r["arrLevel4_Step1"] = {{36, 37, 21, 29, 45, 53}, {}, {36, 37}};
    r["arrLevel4_Step2"] = {{52, 53}, {}, {53, 52}};
    r["arrLevel5_Step1"] = {{42, 43}, {}, {43, 42}};
    r["arrLevel7_Step2"] = {{30}, {}, {30}};
    r["arrLevel9_Step1"] = {
        Join(Join(Range(15, 19), Range(22, 26)), Join(Join(Range(29, 33), Range(36, 40)), Range(43, 47))),
        {},
        {}};
    r["arrLevel12_Step2"] = {Range(54, 61), {}, {58, 59}};
    r["arrLevel13_Step2"] = {
        Join({1, 2, 6, 7}, Range(63, 71)), Join({0, 0, 0, 0}, std::vector<uint8_t>(9, 1)), {}};
    r["arrLevel15_Step2"] = {{1, 8, 15, 22, 29, 36, 43, 50}, {}, {29, 36}};
    r["arrLevel16_Step1"] = {Range(24, 55), {}, {}};
    r["arrLevel18_Step2"] = {{40}, {}, {40}};
    r["arrLevel25_Step2"] = {{3, 66}, {}, {3, 66}};
    r["arrLevel31_Step1"] = {Join(Range(21, 34), Range(42, 62)), {}, {}};
    r["arrLevel61_Step1"] = {Join({14, 17, 20}, Range(42, 48)), {}, {}};
    r["arrLevel76_Step1"] = {Join(Range(26, 29), Range(57, 62)), {}, {}};
    return r;
  }();
  return all;
}

// What the next play-scene step of a level shows, by the steps already shown: a panel, with the
// step record of the same name or the interface hand on a button, and the step count after it.
struct StepEntry {
  int level;
  int step;
  bool record;
  const char* button;  // the interface hand's button, or null
  int next;
};
constexpr const char* kHint = "CanvasUITop/HintButton";
constexpr StepEntry kSteps[] = {
    {1, 0, false, nullptr, 1},
    {1, 2, false, nullptr, 3},
    {2, 0, true, nullptr, 1},
    {2, 1, true, nullptr, 2},
    {2, 2, false, nullptr, 3},
    {3, 0, true, nullptr, 1},
    {3, 1, true, nullptr, 2},
    {3, 2, true, nullptr, 3},
    {3, 3, true, nullptr, 4},
    {3, 4, false, nullptr, 5},
    {4, 0, true, nullptr, 1},
    {4, 1, true, nullptr, 2},
    {4, 2, false, nullptr, 3},
    {5, 0, true, nullptr, 1},
    {5, 1, false, nullptr, 2},
    {6, 0, false, kHint, 1},
    {7, 0, false, "CanvasUITop/Booster/Single Booster", 1},
    {9, 0, true, nullptr, 1},
    {12, 0, false, "CanvasUITop/Booster/Row Booster", 1},
    {13, 0, false, nullptr, 1},
    {15, 0, false, "CanvasUITop/Booster/Column Booster", 1},
    {16, 0, true, nullptr, 1},
    {18, 0, false, "CanvasUITop/Booster/Rainbow Booster", 1},
    {25, 0, false, "CanvasUITop/Booster/Oven Booster", 1},
    {31, 0, true, nullptr, 1},
    {61, 0, true, nullptr, 1},
    {76, 0, true, nullptr, 1},
};
constexpr int kBoosterLevels[] = {7, 12, 15, 18, 25};
constexpr int kMapLevels[] = {10, 20, 23};

bool In(std::initializer_list<int> list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
bool IsBoosterLevel(int level) {
  return std::find(std::begin(kBoosterLevels), std::end(kBoosterLevels), level) != std::end(kBoosterLevels);
}
bool IsMapLevel(int level) {
  return std::find(std::begin(kMapLevels), std::end(kMapLevels), level) != std::end(kMapLevels);
}
const StepEntry* Entry(int level, int step) {
  for (const StepEntry& e : kSteps)
    if (e.level == level && e.step == step) return &e;
  return nullptr;
}
// The step count once a level's last step has shown (second steps included).
int LastStep(int level) {
  int last = 0;
  for (const StepEntry& e : kSteps)
    if (e.level == level) last = std::max(last, e.next);
  if (level == 1 || level == 13 || IsBoosterLevel(level)) last = std::max(last, 2);
  return last;
}
std::string PanelName(int level, int number) {
  return "Level" + std::to_string(level) + "Step" + std::to_string(number);
}
std::string RecordName(int level, int number) {
  return "arrLevel" + std::to_string(level) + "_Step" + std::to_string(number);
}
std::string PanelPath(const std::string& panel) {
  for (const auto& e : ConfigGameManager::ResourceRegistry())
    if (panel == e.name) return e.path();
  return "Prefabs/PlayScene/Help/" + panel;
}

}  // namespace

const NewHelpController::structDataHelp* NewHelpController::Record(const std::string& name) {
  const auto& all = Records();
  auto it = all.find(name);
  return it == all.end() ? nullptr : &it->second;
}

bool NewHelpController::GuidesLevel(int level) {
  if (level < 1 || level < GameData::GetLevelActive()) return false;
  // The guides point at the cells of the game's own level: another file played as its number
  // has other pieces there.
  if (const PlayingLevel* playing = PlayingLevel::Find(); !playing || !playing->IsGameLevel()) return false;
  return Entry(level, 0) != nullptr;
}

std::string NewHelpController::PanelObjectName(const std::string& panel) {
  std::string out;
  for (std::size_t k = 0; k < panel.size(); ++k) {
    const char c = panel[k];
    if (k > 0) {
      const char p = panel[k - 1];
      const bool digitEdge =
          std::isdigit(static_cast<unsigned char>(c)) != std::isdigit(static_cast<unsigned char>(p));
      const bool wordEdge =
          std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(p));
      if (digitEdge || wordEdge) out += ' ';
    }
    out += c;
  }
  return out;
}

void NewHelpController::Configure(const nlohmann::json& s) {
  paths_.Keep(s);
  engine::ReadSetting(s, "bIsOnMap", bIsOnMap);
  engine::ReadSetting(s, "prefHelpTile", prefHelpTile);
  engine::ReadSetting(s, "prefHelpTileLine", prefHelpTileLine);
  engine::ReadSetting(s, "prefObjHandScreen", prefObjHandScreen);
}

// A setting names a child of the controller ("Shadow") or, failing that, any object of the scene
// by its path ("CanvasUIPopup/Help").
engine::GameObject* NewHelpController::Resolve(const std::string& key) const {
  if (engine::ObjectHandle h = paths_.Find(Object(), key)) return h.Get();
  const nlohmann::json& s = paths_.Settings();
  if (!s.contains(key) || !s[key].is_string()) return nullptr;
  // Found shown or hidden (the panels' parent waits hidden until a step shows).
  const std::string path = s[key].get<std::string>();
  const std::size_t slash = path.find('/');
  engine::GameObject* root = GetWorld().Find(path.substr(0, slash));
  return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
}

void NewHelpController::Awake() {
  // Both the map and the play scene have a controller: the scene being left still holds its own
  // until the end of the frame that loads the next one.
  if (instance && instance != this && instance->Object().IsDestroyed()) instance = this;
  if (!ClaimInstance(false)) return;
  for (auto [key, handle] :
       {std::pair{"objShadow_BG", &objShadow_BG}, std::pair{"objGroupHelpTile", &objGroupHelpTile},
        std::pair{"objGroupHelpTileLine", &objGroupHelpTileLine}, std::pair{"objHandGuide", &objHandGuide},
        std::pair{"objUIHandGuide", &objUIHandGuide}, std::pair{"UIHelpGroup", &UIHelpGroup}})
    if (engine::GameObject* o = Resolve(key)) *handle = o->Handle();
  if (engine::GameObject* hand = objUIHandGuide.Get(); hand && hand->Parent())
    uiHandHome_ = hand->Parent()->Handle();
  for (engine::ObjectHandle h : {objShadow_BG, objHandGuide, objUIHandGuide})
    if (engine::GameObject* o = h.Get()) o->SetActive(false);
}

HelpBoard* NewHelpController::Board() const {
  engine::GameObject* o = board_.Get();
  return o && boardOf ? boardOf(*o) : nullptr;
}

int NewHelpController::Level() const {
  const PlayingLevel* level = PlayingLevel::Find();
  return level ? level->Number() : 0;
}

void NewHelpController::Start() {
  if (!IsInstance() || bIsOnMap) return;
  // A level without a tutorial, or one already passed, is played without one from the start.
  if (!GuidesLevel(Level())) {
    SelfDisactive();
    return;
  }
  engine::World& w = GetWorld();
  if (engine::GameObject* b = w.Find("Board")) board_ = b->Handle();
  HelpBoard* board = Board();
  if (!board) {
    SelfDisactive();
    return;
  }
  // Highlights and the board hand are placed in the board's own units, wherever the play screen
  // has put and scaled the board.
  for (engine::ObjectHandle h : {objGroupHelpTile, objGroupHelpTileLine, objHandGuide})
    if (engine::GameObject* o = h.Get()) {
      o->SetParent(&board->HelpBoardObject(), false);
      o->SetLocalPosition({0, 0, o->LocalPosition().z});
      o->SetLocalScale({1, 1, 1});
    }
  listHelpTile.clear();
  listHelpTileLine.clear();
  bIsHelp = true;
  board->HelpMaskItems(false);
  masksOff_ = true;
}

void NewHelpController::Update() {
  const double now = GetWorld().GetTime().time;
  // The board hand's loop of 2.5 s: it slides from the first cell to the second between 0.1 s
  // and 0.5 s, rests there until 0.8 s and is gone for the rest of the cycle.
  if (engine::GameObject* hand = objHandGuide.Get(); hand && handStart_ >= 0) {
    HelpBoard* board = Board();
    if (board) {
      const float t = static_cast<float>(std::fmod(now - handStart_, 2.5));
      const float k = std::clamp((t - 0.1f) / 0.4f, 0.0f, 1.0f);
      const engine::Vec3 a = board->HelpCellPosition(handFrom_), b = board->HelpCellPosition(handTo_);
      const float z = hand->LocalPosition().z;
      hand->SetLocalPosition({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, z});
      // Pressed a little while it waits to slide, released once it has arrived.
      const float press = t < 0.1f ? 0.9f : (t > 0.5f ? 1.0f : 0.92f + 0.08f * k);
      hand->SetLocalScale({press, press, 1});
      if (auto* sprite = hand->GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->SetAlpha(t < 0.81f ? 1.0f : 0.0f);
    }
  }
  // The interface hand taps the button it points at.
  if (engine::GameObject* hand = objUIHandGuide.Get(); hand && uiHandStart_ >= 0 && hand->ActiveSelf()) {
    const float t = static_cast<float>(std::fmod(now - uiHandStart_, 1.0));
    const float dip = t < 0.5f ? t / 0.5f : (1 - t) / 0.5f;
    // Whole units, as the panels' arrows move (see HelpPopup).
    hand->SetLocalPosition({34 - std::round(10 * dip), -46 + std::round(12 * dip), 0});
  }
}

void NewHelpController::CloseStep() {
  if (engine::GameObject* panel = current.Get()) GetWorld().Destroy(panel);
  current = {};
  if (!shownStep_.empty()) {
    engine::EmitGameEvent("closed", {{"name", shownStep_}});
    shownStep_.clear();
  }
}

void NewHelpController::ClearGuide() {
  engine::World& w = GetWorld();
  for (auto* list : {&listHelpTile, &listHelpTileLine}) {
    for (engine::ObjectHandle h : *list)
      if (engine::GameObject* o = h.Get()) w.Destroy(o);
    list->clear();
  }
  if (engine::GameObject* o = objHandScreen.Get()) w.Destroy(o);
  objHandScreen = {};
  for (engine::ObjectHandle h : {objShadow_BG, objHandGuide, objUIHandGuide})
    if (engine::GameObject* o = h.Get()) o->SetActive(false);
  if (engine::GameObject* hand = objUIHandGuide.Get(); hand && uiHandHome_.Get())
    hand->SetParent(uiHandHome_.Get(), false);
  handStart_ = uiHandStart_ = -1;
  handFrom_ = handTo_ = -1;
  swapGuided_ = false;
  StopSequence("HelpOutlines");
  StopSequence("HelpHand");
}

bool NewHelpController::HandVisible() const {
  const engine::GameObject* hand = objHandGuide.Get();
  const engine::GameObject* uiHand = objUIHandGuide.Get();
  // A hand about to show counts: its step is already on screen.
  return (hand && (hand->ActiveSelf() || handFrom_ >= 0)) || (uiHand && uiHand->ActiveSelf()) ||
         objHandScreen.Get() || swapGuided_;
}

bool NewHelpController::ShowStep(const std::string& panel, engine::GameObject* parent,
                                 const structDataHelp* record, const std::string& uiHandPath) {
  ClearGuide();
  CloseStep();
  const engine::Prefab* prefab = engine::Prefab::Get(PanelPath(panel));
  if (!prefab) {
    engine::Log::Warning("tutorial: no panel " + PanelPath(panel) + "; the tutorial of this level ends here");
    return false;
  }
  engine::World& w = GetWorld();
  if (engine::GameObject* group = UIHelpGroup.Get()) group->SetActive(true);
  if (!parent) parent = UIHelpGroup.Get() ? UIHelpGroup.Get() : &Object();
  engine::GameObject* ui = nullptr;
  if (!uiHandPath.empty()) ui = w.Find(uiHandPath);
  w.BeginBatch();
  engine::GameObject* o = prefab->Instantiate(w, parent);
  w.EndBatch();
  o->SetName(PanelObjectName(panel));
  o->SetLocalScale({1, 1, 1});
  current = o->Handle();
  shownStep_ = o->Name();
  nlohmann::json event = {{"step", shownStep_}, {"level", Level()}};
  if (record) {
    progress_HelpGuide(*record);
    HelpBoard* board = Board();
    const int columns = board ? std::max(1, board->HelpColumns()) : 1;
    event["cells"] = record->arrCellLight;
    nlohmann::json hand = nlohmann::json::array();
    for (uint8_t c : record->arrPosHand) hand.push_back({c / columns, c % columns});
    if (record->arrPosHand.size() == 2)
      event["hand"] = hand;
    else if (record->arrPosHand.size() == 1)
      event["tap"] = hand[0];
  }
  if (ui) {
    // A panel about a booster sits in the booster bar just before that booster's button, so the
    // button (drawn after it) stays in front of the panel's dimming and can be pressed.
    if (IsBoosterLevel(Level()) && ui->Parent() && parent == UIHelpGroup.Get()) {
      const int at = ui->SiblingIndex();
      o->SetParent(ui->Parent(), false);
      o->SetSiblingIndex(at);
      o->SetLocalPosition({0, 0, 0});
      ui->Parent()->SetAsLastSibling();
    }
    if (engine::GameObject* hand = objUIHandGuide.Get()) {
      hand->SetParent(ui, false);
      // Over the button's picture but under its count: the hand rests on a booster's corner,
      // where the count's badge is, and the count ("here's a free hammer") must stay readable.
      hand->SetAsLastSibling();
      for (engine::GameObject* child : ui->Children())
        if (child != hand &&
            (child->Name() == "Badge" || child->GetComponentInChildren<engine::Text>(true))) {
          hand->SetSiblingIndex(child->SiblingIndex());
          break;
        }
      hand->SetActive(true);
      uiHandStart_ = w.GetTime().time;
    }
    event["button"] = uiHandPath;
  }
  engine::EmitGameEvent("help", event);
  return true;
}

void NewHelpController::progress_HelpGuide(const structDataHelp& data) {
  HelpBoard* board = Board();
  if (!board) return;
  engine::World& w = GetWorld();
  const engine::Prefab* tile = prefHelpTile.empty() ? nullptr : engine::Prefab::Get(prefHelpTile);
  const engine::Prefab* line = prefHelpTileLine.empty() ? nullptr : engine::Prefab::Get(prefHelpTileLine);
  bool any = false;
  for (std::size_t k = 0; k < data.arrCellLight.size(); ++k) {
    const int cell = data.arrCellLight[k];
    if (cell >= board->HelpCellCount()) continue;
    const int shift = k < data.arrCellPosChange.size() ? data.arrCellPosChange[k] : 0;
    engine::Vec3 at = board->HelpCellPosition(cell);
    at.y -= static_cast<float>(shift);
    if (tile && objGroupHelpTile.Get()) {
      engine::GameObject* t = tile->Instantiate(w, objGroupHelpTile.Get());
      t->SetLocalPosition({at.x, at.y, 0});
      t->SetLocalScale({1, 1, 1});
      listHelpTile.push_back(t->Handle());
      any = true;
    }
    if (shift == 0 && line && objGroupHelpTileLine.Get()) {
      engine::GameObject* l = line->Instantiate(w, objGroupHelpTileLine.Get());
      l->SetLocalPosition({at.x, at.y, 0});
      l->SetLocalScale({1, 1, 1});
      l->SetActive(false);
      listHelpTileLine.push_back(l->Handle());
      any = true;
    }
  }
  if (any) {
    if (engine::GameObject* shadow = objShadow_BG.Get()) shadow->SetActive(true);
    StartSequence(ShowOutlines(), "HelpOutlines");
  }
  if (data.arrPosHand.size() >= 2 && data.arrPosHand[0] < board->HelpCellCount() &&
      data.arrPosHand[1] < board->HelpCellCount()) {
    handFrom_ = data.arrPosHand[0];
    handTo_ = data.arrPosHand[1];
    // Only the shown swap is taken while its guide is up (the first levels; later hands show where a
    // booster goes, which restricts no swap).
    swapGuided_ = !bIsOnMap && Level() <= 5;
    StartSequence(ShowHand(handFrom_), "HelpHand");
  } else if (data.arrPosHand.size() == 1 && data.arrPosHand[0] < board->HelpCellCount()) {
    StartSequence(ShowTap(data.arrPosHand[0]), "HelpHand");
  }
}

engine::Sequence NewHelpController::ShowOutlines() {
  co_await engine::Seconds(0.5);
  for (engine::ObjectHandle h : listHelpTileLine)
    if (engine::GameObject* o = h.Get()) o->SetActive(true);
}

engine::Sequence NewHelpController::ShowHand(int from) {
  co_await engine::Seconds(0.5);
  HelpBoard* board = Board();
  engine::GameObject* hand = objHandGuide.Get();
  if (!board || !hand) co_return;
  const engine::Vec3 a = board->HelpCellPosition(from);
  hand->SetLocalPosition({a.x, a.y, hand->LocalPosition().z});
  hand->SetActive(true);
  handStart_ = GetWorld().GetTime().time;
}

engine::Sequence NewHelpController::ShowTap(int cell) {
  co_await engine::Seconds(0.5);
  HelpBoard* board = Board();
  engine::GameObject* node = board ? board->HelpCell(cell) : nullptr;
  const engine::Prefab* prefab = prefObjHandScreen.empty() ? nullptr : engine::Prefab::Get(prefObjHandScreen);
  if (!node || !prefab) co_return;
  engine::World& w = GetWorld();
  engine::GameObject* tap = prefab->Instantiate(w, node);
  const engine::GameObject* piece = board->HelpPiece(cell);
  tap->SetLocalPosition(piece ? piece->LocalPosition() : engine::Vec3{});
  objHandScreen = tap->Handle();
}

void NewHelpController::ShowOnGamePlay() {
  if (!bIsHelp || bIsOnMap) return;
  const int level = Level();
  if (level < GameData::GetLevelActive()) {
    SelfDisactive();
    return;
  }
  ClearGuide();
  const StepEntry* e = Entry(level, step);
  if (!e) {
    // Nothing more to show once the player has played on: the board checks its moves again.
    SelfDisactive();
    return;
  }
  const int number = e->step + 1;
  const structDataHelp* record = e->record ? Record(RecordName(level, number)) : nullptr;
  if (!ShowStep(PanelName(level, number), nullptr, record, e->button ? e->button : "")) {
    SelfDisactive();
    return;
  }
  step = e->next;
}

void NewHelpController::ShowOnMap() {
  const int level = Level();
  if (!IsMapLevel(level) || level < GameData::GetLevelActive() || step != 0) return;
  Object().SetActive(true);
  bIsHelp = true;
  if (!ShowStep("Level" + std::to_string(level) + "BeginStep1", &Object(), nullptr, "")) {
    SelfDisactive();
    return;
  }
  step = 1;
  Object().SetAsLastSibling();
  StartSequence(CloseWithLevelPopup(), "CloseWithLevelPopup");
}

void NewHelpController::ShowOnMapAfter(float seconds) {
  if (!bIsOnMap) return;
  // The controller may have put itself away after an earlier explanation.
  Object().SetActive(true);
  StartSequence(ShowOnMapLater(seconds), "ShowOnMapLater");
}

engine::Sequence NewHelpController::ShowOnMapLater(float seconds) {
  co_await engine::Seconds(seconds);
  ShowOnMap();
  if (!bIsHelp) Object().SetActive(false);
}

// The explanation belongs to the level popup beside it: once that popup has gone, so has it.
engine::Sequence NewHelpController::CloseWithLevelPopup() {
  co_await engine::Seconds(0.1);
  while (GetWorld().Find("CanvasUIPopup/LevelPopup(Clone)")) co_await engine::Seconds(0.1);
  if (current.Get()) SelfDisactive();
}

void NewHelpController::Hide() {
  if (!bIsHelp || bIsOnMap) return;
  const int level = Level();
  if (In({1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 18, 25}, level) && HandVisible()) {
    ClearGuide();
    CloseStep();
  }
  if (In({6, 9, 16, 31, 61, 76}, level) || (IsBoosterLevel(level) && step == 2)) {
    step = 0;
    SelfDisactive();
  }
}

void NewHelpController::HideOnSwapBack() {
  if (!bIsHelp || bIsOnMap) return;
  // A swap undone at a step that allows only one swap means the guide's swap cannot be made:
  // the tutorial would wait for it for ever.
  if (In({2, 3}, Level()) || swapGuided_) {
    step = 0;
    SelfDisactive();
  }
}

void NewHelpController::SelfDisactive() {
  const bool running = bIsHelp;
  bIsHelp = false;
  ClearGuide();
  CloseStep();
  StopSequence("CloseWithLevelPopup");
  if (engine::GameObject* group = UIHelpGroup.Get()) group->SetActive(false);
  if (HelpBoard* board = Board()) {
    if (masksOff_) board->HelpMaskItems(true);
    masksOff_ = false;
    if (running) board->HelpFinished();
  }
  // The guides kept the banner away; play without them shows it.
  if (ConfigAdsManager* ads = ConfigAdsManager::WhenOnline(); ads && running && !bIsOnMap)
    ads->ShowBanner(true);
  Object().SetActive(false);
}

std::optional<std::pair<int, int>> NewHelpController::AllowedSwap() const {
  if (!bIsHelp || !swapGuided_ || handFrom_ < 0 || handTo_ < 0) return std::nullopt;
  return std::pair{handFrom_, handTo_};
}

void NewHelpController::NextPressed(engine::GameObject& panel) {
  if (!bIsHelp) return;
  const int level = Level();
  if (!bIsOnMap && (level == 1 || level == 13) && step == 1) {
    const int number = 2;
    if (!ShowStep(PanelName(level, number), panel.Parent(), Record(RecordName(level, number)), "")) {
      SelfDisactive();
      return;
    }
    step = 2;
    return;
  }
  if (bIsOnMap || step >= LastStep(level)) {
    SelfDisactive();
    return;
  }
  if (current.Get() == &panel) CloseStep();
}

void NewHelpController::SkipPressed() {
  step = 0;
  SelfDisactive();
}

void NewHelpController::BoosterPressed() {
  if (!bIsHelp || bIsOnMap || !IsBoosterLevel(Level())) return;
  if (step != 1) {
    Hide();
    return;
  }
  const int level = Level();
  if (!ShowStep(PanelName(level, 2), nullptr, Record(RecordName(level, 2)), "")) {
    SelfDisactive();
    return;
  }
  step = 2;
}

void NewHelpController::BoosterUsed() {
  if (bIsHelp && IsBoosterLevel(Level()) && step == 2) Hide();
}

void NewHelpController::HintPressed() {
  if (bIsHelp && !bIsOnMap && Level() == 6 && step == 1) SelfDisactive();
}

void NewHelpController::PreLevelBoosterChosen() {
  if (bIsHelp && bIsOnMap && IsMapLevel(Level()) && step == 1) SelfDisactive();
}
