#include "sim/GameRunner.h"

#include <algorithm>
#include <sstream>

#include "board/Board.h"
#include "board/Booster.h"
#include "board/HelpSwap.h"
#include "board/LevelLoader.h"
#include "data/GameData.h"
#include "economy/TestStore.h"
#include "economy/ads/HouseAdNetwork.h"
#include "engine/backend/headless/HeadlessRuntime.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/ScreenRect.h"
#include "scenes/MapScene.h"
#include "scenes/flow/Transition.h"
#include "setup/GameSetup.h"
#include "sim/Bot.h"
#include "sim/LegalSwaps.h"
#include "sim/ScenarioRunner.h"
#include "sim/TraceWriter.h"
#include "ui/HelpButton.h"
#include "ui/Popup.h"

using nlohmann::json;

std::optional<std::vector<GameAction>> ParseGameActions(const std::string& text, std::string& error) {
  const auto parsed = ReadActionArray(text, error);
  if (!parsed) return std::nullopt;
  const json& doc = *parsed;
  std::vector<GameAction> out;
  for (std::size_t k = 0; k < doc.size(); ++k) {
    const json& a = doc[k];
    const std::string at = "actions[" + std::to_string(k) + "]: ";
    GameAction act;
    auto only = [&](const char* key) { return a.is_object() && a.size() == 1 && a.contains(key); };
    if (only("button") || only("until") || only("read")) {
      const char* key = only("button") ? "button" : only("until") ? "until" : "read";
      if (!a[key].is_string() || a[key].get<std::string>().empty()) {
        error = at + "\"" + key + "\" takes a " +
                (only("until")    ? "scene name"
                 : only("button") ? "button's path or name"
                                  : "path or name");
        return std::nullopt;
      }
      act.kind = only("button")  ? GameAction::Kind::Button
                 : only("until") ? GameAction::Kind::Until
                                 : GameAction::Kind::Read;
      act.text = a[key].get<std::string>();
    } else if (only("level")) {
      if (!a["level"].is_number_integer() || a["level"].get<long long>() < 1 ||
          a["level"].get<long long>() > 3000) {
        error = at + "\"level\" takes a level number from 1 to 3000";
        return std::nullopt;
      }
      act.kind = GameAction::Kind::Level;
      act.level = a["level"].get<int>();
    } else if (only("store") || only("autoplay")) {
      const bool store = only("store");
      const json& v = a[store ? "store" : "autoplay"];
      const std::vector<std::string> words =
          store ? std::vector<std::string>{"accept", "cancel", "fail", "redeliver"}
                : std::vector<std::string>{"greedy", "random"};
      if (!v.is_string() || std::find(words.begin(), words.end(), v.get<std::string>()) == words.end()) {
        error = at + (store ? "\"store\" takes \"accept\", \"cancel\", \"fail\" or \"redeliver\""
                            : "\"autoplay\" takes \"greedy\" or \"random\"");
        return std::nullopt;
      }
      act.kind = store ? GameAction::Kind::Store : GameAction::Kind::Autoplay;
      act.text = v.get<std::string>();
    } else if (only("clock")) {
      if (!a["clock"].is_number() || !(a["clock"].get<double>() >= 0) || a["clock"].get<double>() > 1e9) {
        error = at + "\"clock\" takes the seconds to move the device clock forward";
        return std::nullopt;
      }
      act.kind = GameAction::Kind::Clock;
      act.seconds = a["clock"].get<double>();
    } else if (only("ad")) {
      const std::string outcome = a["ad"].is_string() ? a["ad"].get<std::string>() : std::string();
      if (outcome != "finish" && outcome != "skip" && outcome != "fail") {
        error = at + "\"ad\" takes \"finish\", \"skip\" or \"fail\"";
        return std::nullopt;
      }
      act.kind = GameAction::Kind::Ad;
      act.text = outcome;
    } else {
      // Everything else is the board's: its own reader says what is wrong with it.
      if (!ParseScenarioAction(a, at, act.board, error)) return std::nullopt;
      act.kind =
          act.board.kind == ScenarioAction::Kind::Wait ? GameAction::Kind::Wait : GameAction::Kind::Board;
      act.seconds = act.board.seconds;
    }
    out.push_back(std::move(act));
  }
  return out;
}

namespace {

// The board's events as `play` writes them, but its popups are reported by the popup framework for
// every popup of every scene, so the board's own popup line would say the same thing twice.
class GameTrace : public TraceWriter {
 public:
  using TraceWriter::TraceWriter;
  void OnPopup(const std::string&) override {}
};

class GameSession {
 public:
  GameSession(const GameRunOptions& options, std::ostream& out)
      : runtime_(RuntimeOptions(options)), trace_(out, runtime_.GetWorld(), true), options_(options) {}

  ~GameSession() {
    HouseAdNetwork::ClearScript();
    if (Board* b = board_.Get()) b->observer = nullptr;
    // The trace goes before the world: what the world's end reports (a fade cut short) is not
    // written to it.
    runtime_.GetWorld().Service<engine::GameEvents>().RemoveListener(listener_);
  }

  bool Start(std::string& error) {
    engine::World& world = runtime_.GetWorld();
    world.Service<engine::Screen>().SetSafeArea(options_.safeArea);
    listener_ = world.Service<engine::GameEvents>().AddListener(
        [this](std::string_view type, const json& fields) { OnEvent(type, fields); });
    world.Scenes().AddLoadedListener([this](const std::string&) { AttachBoard(); });
    engine::DeviceClock::Freeze();
    HouseAdNetwork::ClearScript();
    GameSetup setup;
    setup.configJson = options_.configJson;
    setup.serverUrl = options_.serverUrl;
    if (!OpenGame(world, setup, error)) return false;
    Frame();
    return true;
  }

  GameRunResult Run() {
    for (const GameAction& a : options_.actions) {
      if (!Apply(a)) break;
    }
    if (result_.exitStatus == 0) Settle();
    WriteFinal();
    result_.gameSeconds = runtime_.Now();
    result_.scene = Shown();
    return result_;
  }

 private:
  static engine::HeadlessRuntime::Options RuntimeOptions(const GameRunOptions& o) {
    engine::HeadlessRuntime::Options ro;
    ro.seed = o.seed;
    ro.skipIdleFrames = true;
    ro.screenWidth = o.screen.width;
    ro.screenHeight = o.screen.height;
    return ro;
  }

  void OnEvent(std::string_view type, const json& fields) {
    auto e = trace_.Event(std::string(type).c_str());
    for (auto& [key, value] : fields.items()) e[key] = value;
    trace_.Write(std::move(e));
    if (type == "scene") {
      shown_ = fields.value("name", std::string());
      listButtons_ = true;
    } else if (type == "popup" || type == "help") {
      // A tutorial step brings its own buttons.
      listButtons_ = true;
    }
  }

  void AttachBoard() {
    Board* board = runtime_.GetWorld().FindComponent<Board>();
    board_ = engine::Ref<Board>(board);
    if (!board) return;
    board->observer = &trace_;
    trace_.SetColumns(LevelLoader::instance ? LevelLoader::instance->column : 0);
  }

  std::string Shown() {
    const std::string& active = runtime_.GetWorld().Scenes().ActiveScene();
    return shown_.empty() ? active : shown_;
  }

  // One frame, then the list of buttons a script may press when a scene has faded in or a popup
  // opened in it (written after the frame, once the popup's buttons exist).
  void Frame() {
    runtime_.Frame();
    AfterFrame();
  }
  void AfterFrame() {
    // The device clock runs with game time, however fast the run goes.
    engine::DeviceClock::Advance(runtime_.Now() - clockAt_);
    clockAt_ = runtime_.Now();
    if (!listButtons_) return;
    listButtons_ = false;
    auto e = trace_.Event("buttons");
    e["paths"] = PressableButtons();
    trace_.Write(std::move(e));
  }
  bool RunUntil(const std::function<bool()>& done, const char* what) {
    const double left = options_.maxGameSeconds - runtime_.Now();
    const bool reached = runtime_.RunUntil(
        [&] {
          AfterFrame();
          return done();
        },
        std::max(0.0, left));
    if (!reached) Stuck(what);
    return reached;
  }
  void RunFor(double seconds) {
    const double until = runtime_.Now() + seconds;
    runtime_.RunUntil(
        [&] {
          AfterFrame();
          return runtime_.Now() >= until - 1e-9;
        },
        seconds + 1);
  }

  void Stuck(const std::string& what) {
    result_.exitStatus = 1;
    result_.error = "stuck: " + what + " after " + std::to_string(runtime_.Now()) + " s of game time";
  }
  bool Refuse(const std::string& line) {
    result_.exitStatus = 2;
    result_.error = line;
    return false;
  }

  // Where a finger lands on an interface object: the centre of what of it shows.
  static std::optional<engine::Vec2> CentreOf(const engine::GameObject& o) {
    const auto box = engine::ScreenRect(o);
    if (!box) return std::nullopt;
    return box->Centre();
  }
  static bool IsPressable(const engine::GameObject& o) { return engine::IsPressable(o); }

  void CollectPressable(engine::GameObject* o, json& out) {
    if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
    if (IsPressable(*o)) out.push_back(o->Path());
    for (engine::GameObject* child : o->Children()) CollectPressable(child, out);
  }
  json PressableButtons() {
    json out = json::array();
    for (engine::Canvas* canvas : engine::Canvas::All(runtime_.GetWorld()))
      if (!canvas->Object().IsDestroyed()) CollectPressable(&canvas->Object(), out);
    return out;
  }

  // The object a script names: its full path, the end of its path ("LevelPopup(Clone)/PlayButton"),
  // or its name. The first that can be pressed wins; `found` tells whether any matched at all.
  void Match(engine::GameObject* o, const std::string& wanted, engine::GameObject*& best, bool& found) {
    if (o->IsDestroyed()) return;
    const std::string path = o->Path();
    const bool match = path == wanted || o->Name() == wanted ||
                       (path.size() > wanted.size() &&
                        path.compare(path.size() - wanted.size(), wanted.size(), wanted) == 0 &&
                        path[path.size() - wanted.size() - 1] == '/');
    if (match) {
      found = true;
      if (!best && IsPressable(*o)) best = o;
    }
    for (engine::GameObject* child : o->Children()) Match(child, wanted, best, found);
  }

  void Tap(engine::Vec2 at) {
    runtime_.PointerDown(at);
    Frame();
    runtime_.PointerUp(at);
    Frame();
  }

  bool PressButton(const std::string& wanted) {
    engine::GameObject* best = nullptr;
    bool found = false;
    for (engine::GameObject* root : runtime_.GetWorld().Roots()) Match(root, wanted, best, found);
    if (!best)
      return Refuse(found ? "the button " + wanted + " is not active or cannot be pressed now"
                          : "no button " + wanted + " in the scene " + Shown());
    Tap(*CentreOf(*best));
    return true;
  }

  bool TapLevel(int level);
  bool AnswerStore(const std::string& answer);
  bool Read(const std::string& wanted);
  bool Autoplay(BotOptions::Policy policy);
  // A tutorial panel's "next" button that a press would reach now: the panel waits for the player
  // to read it, and the board takes no swap until it is pressed.
  engine::GameObject* TutorialNextButton() { return PressableNextButton(runtime_.GetWorld()); }
  // A win or lose popup that has opened and is not on its way out (a continue closes one).
  bool EndPopupOpen() {
    engine::World& w = runtime_.GetWorld();
    for (const char* name : {"WinPopup(Clone)", "LosePopup(Clone)"})
      if (engine::GameObject* o = w.Find(name))
        if (auto* popup = o->GetComponent<Popup>(); !popup || !popup->IsClosing()) return true;
    return false;
  }

  bool Apply(const GameAction& a) {
    switch (a.kind) {
      case GameAction::Kind::Button:
        return PressButton(a.text);
      case GameAction::Kind::Level:
        return TapLevel(a.level);
      case GameAction::Kind::Wait:
        if (a.seconds > options_.maxGameSeconds - runtime_.Now()) {
          RunFor(std::max(0.0, options_.maxGameSeconds - runtime_.Now()));
          Stuck("a wait of " + std::to_string(a.seconds) + " s runs past --max-seconds;");
          return false;
        }
        RunFor(a.seconds);
        return true;
      case GameAction::Kind::Until: {
        const std::string scene = a.text;
        return RunUntil([&] { return shown_ == scene && !Transition::Running(); },
                        ("waiting for the scene " + scene).c_str());
      }
      case GameAction::Kind::Ad:
        HouseAdNetwork::ScriptNextOutcome(a.text == "finish" ? HouseAdNetwork::Scripted::Finish
                                          : a.text == "skip" ? HouseAdNetwork::Scripted::Skip
                                                             : HouseAdNetwork::Scripted::Fail);
        return true;
      case GameAction::Kind::Clock:
        engine::DeviceClock::Advance(a.seconds);
        Frame();
        return true;
      case GameAction::Kind::Store:
        return AnswerStore(a.text);
      case GameAction::Kind::Read:
        return Read(a.text);
      case GameAction::Kind::Autoplay:
        return Autoplay(a.text == "greedy" ? BotOptions::Policy::Greedy : BotOptions::Policy::Random);
      case GameAction::Kind::Board: {
        if (!board_.Get())
          return Refuse("a board action, but no level is being played (scene " + Shown() + ")");
        if (!RunUntil(
                [&] {
                  Board* b = board_.Get();
                  return !b || BoardReadyFor(*b, a.board);
                },
                "waiting for the board to take input"))
          return false;
        Board* b = board_.Get();
        if (!b || BoardLevelEnded(*b)) return Refuse("a board action after the level has ended");
        if (!ApplyBoardAction(runtime_, *b, a.board))
          return Refuse("action on a cell outside the board: [" + std::to_string(a.board.i) + ", " +
                        std::to_string(a.board.j) + "]");
        AfterFrame();
        return true;
      }
    }
    return true;
  }

  // The last action's consequences come to rest: the board's move ends, a fade finishes.
  void Settle() {
    RunUntil(
        [&] {
          Board* b = board_.Get();
          // Requests still under way are part of the run: their replies change the player.
          const engine::HttpClient* http = runtime_.GetWorld().FindService<engine::HttpClient>();
          return !Transition::Running() && (!b || BoardReady(*b) || b->state == GAME_STATE::OPENING_POPUP) &&
                 (!http || http->InFlight() == 0);
        },
        "the last action did not come to rest");
    if (result_.exitStatus == 0) RunFor(1.0);
  }

  void WriteFinal() {
    auto fin = trace_.Event("final");
    fin["levelActive"] = GameData::GetLevelActive();
    fin["coins"] = GameData::GetPlayerCoin();
    int stars = 0;
    for (int level = 1; level <= 3000; ++level) stars += GameData::GetLevelStar(level);
    fin["totalStars"] = stars;
    // Keyed as a configuration file's "boosters" are, so a final line can start the next run.
    fin["boosters"] = {{"SINGLE_BREAKER", GameData::GetSingleBreaker()},
                       {"COLUMN_BREAKER", GameData::GetColumnBreaker()},
                       {"ROW_BREAKER", GameData::GetRowBreaker()},
                       {"RAINBOW_BREAKER", GameData::GetRainbowBreaker()},
                       {"OVEN_BREAKER", GameData::GetOvenBreaker()},
                       {"BEGIN_FIVE_MOVES", GameData::GetBeginFiveMoves()},
                       {"BEGIN_RAINBOW_BREAKER", GameData::GetBeginRainbow()},
                       {"BEGIN_BOMB_BREAKER", GameData::GetBeginBombBreaker()}};
    fin["scene"] = Shown();
    trace_.Write(std::move(fin));
  }

  engine::HeadlessRuntime runtime_;
  GameTrace trace_;
  const GameRunOptions& options_;
  engine::Ref<Board> board_;
  std::string shown_;
  bool listButtons_ = false;
  int listener_ = 0;
  double clockAt_ = 0;
  GameRunResult result_;
};

bool GameSession::TapLevel(int level) {
  MapScene* map = engine::Find<MapScene>();
  engine::GameObject* button = map ? map->LevelButton(level) : nullptr;
  if (!button)
    return Refuse("no map with level " + std::to_string(level) + "'s button is shown (scene " + Shown() +
                  ")");
  if (!IsPressable(*button)) {
    // A player scrolls to the level first: centre it, as the map does for the level last chosen.
    map->SetContentY(map->CentredContentY(level));
    Frame();
  }
  if (!IsPressable(*button))
    return Refuse("level " + std::to_string(level) + "'s button cannot be pressed now (scene " + Shown() +
                  ")");
  Tap(*CentreOf(*button));
  return true;
}

bool GameSession::Read(const std::string& wanted) {
  // The first object the path names, shown or not: whether it shows, and its text if it has one.
  engine::GameObject* found = nullptr;
  std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* o) {
    if (found || o->IsDestroyed()) return;
    const std::string path = o->Path();
    if (path == wanted || o->Name() == wanted ||
        (path.size() > wanted.size() &&
         path.compare(path.size() - wanted.size(), wanted.size(), wanted) == 0 &&
         path[path.size() - wanted.size() - 1] == '/')) {
      found = o;
      return;
    }
    for (engine::GameObject* child : o->Children()) visit(child);
  };
  for (engine::GameObject* root : runtime_.GetWorld().Roots()) visit(root);
  if (!found) return Refuse("nothing named " + wanted + " in the scene " + Shown());
  auto e = trace_.Event("read");
  e["path"] = found->Path();
  e["shown"] = found->ActiveInHierarchy();
  if (const auto* t = found->GetComponent<engine::Text>()) e["text"] = t->text;
  trace_.Write(std::move(e));
  return true;
}

bool GameSession::AnswerStore(const std::string& answer) {
  TestStore* store = engine::Find<TestStore>();
  if (!store) return Refuse("no test store in service");
  if (answer == "redeliver") {
    if (!store->RedeliverLast()) return Refuse("the store has no purchase to report again");
    Frame();
    return true;
  }
  // The dialog opens a moment after the shop's button is pressed; a purchase that never asks is
  // a script waiting for nothing.
  constexpr double kDialogWait = 10;
  const double until = runtime_.Now() + kDialogWait;
  const char* button = answer == "accept"   ? "TestStorePopup(Clone)/BuyButton"
                       : answer == "cancel" ? "TestStorePopup(Clone)/Close"
                                            : "TestStorePopup(Clone)/FailButton";
  const bool open = runtime_.RunUntil(
      [&] {
        AfterFrame();
        engine::GameObject* dialog = runtime_.GetWorld().Find("TestStorePopup(Clone)");
        const std::string child(button);
        engine::GameObject* b = dialog ? dialog->FindChild(child.substr(child.find('/') + 1)) : nullptr;
        return (b && IsPressable(*b)) || runtime_.Now() >= until;
      },
      kDialogWait + 1);
  if (!open || !store->DialogOpen()) return Refuse("no purchase dialog of the test store is open to answer");
  return PressButton(button);
}

bool GameSession::Autoplay(BotOptions::Policy policy) {
  if (!board_.Get()) return Refuse("autoplay, but no level is being played (scene " + Shown() + ")");
  // A button pressed just before (a continue) acts a tenth of a second after the press: let it
  // land before deciding that the level's end popup is still up.
  if (EndPopupOpen()) RunFor(0.25);
  double noSwapSince = -1;
  for (;;) {
    if (!RunUntil(
            [&] {
              Board* b = board_.Get();
              return !b || EndPopupOpen() || b->AcceptsInput() || TutorialNextButton();
            },
            "autoplay waiting for the board"))
      return false;
    Board* b = board_.Get();
    if (!b) return Refuse("autoplay: the level's board went away");
    if (engine::GameObject* next = TutorialNextButton(); next && !EndPopupOpen()) {
      // As a player does: read the panel, press its button, and play on.
      Tap(*CentreOf(*next));
      RunFor(0.5);
      continue;
    }
    if (EndPopupOpen()) {
      // The end popup has opened: let it come to rest so its buttons can be pressed.
      RunFor(0.5);
      return true;
    }
    std::vector<ScenarioAction> swaps = LegalSwaps(*b);
    // A guided tutorial step takes only its own swap.
    if (const int step = HelpSwapStep(); step > 0) {
      const int columns = LevelLoader::instance ? LevelLoader::instance->column : 0;
      std::erase_if(swaps, [&](const ScenarioAction& s) {
        return !HelpSwapAllowed(b->LevelName, step, s.i * columns + s.j, s.direction);
      });
    }
    if (swaps.empty()) {
      // The no-move check recolours such a board; give it the time it takes.
      if (noSwapSince < 0) noSwapSince = runtime_.Now();
      if (runtime_.Now() - noSwapSince > 60) {
        Stuck("autoplay found no swap to make for 60 s");
        return false;
      }
      RunFor(0.5);
      continue;
    }
    noSwapSince = -1;
    ApplyBoardAction(runtime_, *b, ChooseSwap(*b, swaps, policy));
    AfterFrame();
  }
}

}  // namespace

GameRunResult RunGame(const GameRunOptions& options, std::ostream& out) {
  GameSession session(options, out);
  std::string error;
  if (!session.Start(error)) return {2, error, 0, ""};
  return session.Run();
}
