#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardObserver.h"
#include "board/Item.h"
#include "board/Node.h"
#include "engine/backend/sdl/DesktopNotifications.h"
#include "engine/backend/sdl/GridCursor.h"
#include "engine/backend/sdl/LayoutReport.h"
#include "engine/backend/sdl/SdlRuntime.h"
#include "engine/core/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "setup/GameSetup.h"
#include "setup/PlaySetup.h"

namespace {

struct Options {
  int level = 1;
  std::string levelFile;
  int number = 0;  // the level number a level file is played as; 0 keeps its result nowhere
  uint64_t seed = 1;
  std::string resources, dataDir, screenshot;
  int frames = 120;
  bool offline = false, headless = false, software = false, logUi = false;
  std::string server;   // the servers' base address instead of the settings'; empty: the settings
  bool direct = false;  // --level or --level-file: straight into that level, past the splash and the map
  std::optional<engine::ScreenSize> window;  // also the screen the game sees; default: 720x1280, fitted
  engine::SafeAreaInsets safeArea;
};

int Fail(const std::string& line, int status = 2) {
  std::fprintf(stderr, "tellimoor: %s\n", line.c_str());
  return status;
}

// The developer log's view of the board: what a player does and what it costs, so a person (or
// the end-to-end test) reading the log can follow the game.
class LogObserver : public BoardObserver {
 public:
  engine::Ref<Board> board;  // the board shown, for the grid it deals

  void OnState(GAME_STATE s) override { engine::Log::Info("board state " + std::string(GameStateName(s))); }
  void OnSwap(int fi, int fj, int ti, int tj, bool valid) override {
    engine::Log::Info("swap (" + std::to_string(fi) + "," + std::to_string(fj) + ")->(" + std::to_string(ti) +
                      "," + std::to_string(tj) + ") " + (valid ? "valid" : "invalid"));
  }
  void OnMoves(int moves) override { engine::Log::Info("moves left " + std::to_string(moves)); }
  void OnEnd(bool win, int score, int stars, int bonus) override {
    engine::Log::Info(std::string("level ") + (win ? "won" : "lost") + ": score " + std::to_string(score) +
                      ", stars " + std::to_string(stars) + ", bonus " + std::to_string(bonus));
  }

  // The pieces the player has to move, as the board hands them over: each cell's colour (0 for
  // none), and whether it is held (a cage, or a piece that does not move). Logged each time the
  // board comes to rest and takes a swap again.
  void LogGridWhenReady() {
    Board* b = board.Get();
    const bool ready = b && b->AcceptsInput();
    if (ready && !ready_) LogGrid();
    ready_ = ready;
  }

 private:
  bool ready_ = false;
  void LogGrid() {
    Board* b = board.Get();
    if (!b || b->Rows() <= 0) return;
    nlohmann::json grid = nlohmann::json::array(), held = nlohmann::json::array();
    for (int i = 0; i < b->Rows(); ++i) {
      nlohmann::json row = nlohmann::json::array(), heldRow = nlohmann::json::array();
      for (int j = 0; j < b->Columns(); ++j) {
        const Node* n = b->GetNode(i, j);
        const Item* it = n ? n->GetItem() : nullptr;
        row.push_back(it && it->Matchable() ? it->color : 0);
        heldRow.push_back(it && it->Movable() ? 0 : 1);
      }
      grid.push_back(std::move(row));
      held.push_back(std::move(heldRow));
    }
    engine::Log::Info("board grid " + nlohmann::json{{"grid", grid}, {"cage", held}}.dump());
  }
};

// Without a window the game is the simulator's: the window program carries no headless runtime, so
// it hands the run over to the tellimoor-sim built beside it, which prints the level's event trace
// until the board first takes a swap.
int RunHeadless(const Options& o, const std::filesystem::path& level) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return Fail("--headless: cannot tell where this program lies (" + ec.message() + ")", 1);
  const std::filesystem::path sim = self.parent_path() / "tellimoor-sim";
  std::vector<std::string> args{sim.string()};
  if (!o.resources.empty()) args.insert(args.end(), {"--resources", o.resources});
  args.insert(args.end(), {"play", "--level", level.string(), "--seed", std::to_string(o.seed), "--number",
                           std::to_string(o.levelFile.empty() ? o.level : o.number), "--max-seconds", "60"});
  if (!o.dataDir.empty()) args.insert(args.end(), {"--data-dir", o.dataDir});
  if (o.window)
    args.insert(args.end(),
                {"--window", std::to_string(o.window->width) + "x" + std::to_string(o.window->height)});
  const engine::SafeAreaInsets& a = o.safeArea;
  if (a != engine::SafeAreaInsets{})
    args.insert(args.end(), {"--safe-area", std::to_string(a.top) + "," + std::to_string(a.bottom) + "," +
                                                std::to_string(a.left) + "," + std::to_string(a.right)});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(sim.c_str(), argv.data());
  return Fail("--headless runs " + sim.string() + ", which does not start: " + std::strerror(errno), 1);
}

// Draws the frames of a screenshot run and saves the picture.
int Shoot(const Options& o, engine::sdl::SdlRuntime& rt) {
  // A fixed step, so a screenshot of frame N shows the same moment on every machine.
  for (int k = 0; k < o.frames && rt.PumpEvents(); ++k) rt.Frame(1.0f / 60.0f);
  rt.Shutdown();
  if (!rt.SaveScreenshot(o.screenshot)) return Fail("cannot write the screenshot " + o.screenshot, 1);
  engine::Log::Info("screenshot " + o.screenshot + " after " + std::to_string(o.frames) + " frames");
  return 0;
}

int RunWindow(const Options& o, const std::filesystem::path& level) {
  // A screenshot, or a window on the dummy video driver, has no one to hear it: keep SDL from
  // looking for a sound server there. A player's window uses the system's sound.
  const char* video = std::getenv("SDL_VIDEODRIVER");
  if (!o.screenshot.empty() || (video && std::string(video) == "dummy"))
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetEcho(true);
  const bool shooting = !o.screenshot.empty();
  LogObserver observer;  // outlives the world, whose board reports to it until the end
  engine::sdl::SdlRuntime::Options ro;
  ro.seed = o.seed;
  ro.software = o.software;
  ro.hidden = shooting;
  ro.vsync = !shooting;
  ro.rasterEverything = shooting;
  ro.rasterCache = engine::CacheDirectory::Path() / "rasters";
  if (o.window) {
    // A window of a phone's size is that phone's screen: the game lays itself out for it.
    ro.windowWidth = ro.referenceWidth = o.window->width;
    ro.windowHeight = ro.referenceHeight = o.window->height;
  }
  std::string error;
  auto rt = engine::sdl::SdlRuntime::Create(ro, error);
  if (!rt) return Fail(error, 1);
  engine::World& world = rt->GetWorld();
  world.Service<engine::Screen>().SetSafeArea(o.safeArea);
  engine::Log::Info(engine::DescribeScreen(world.Service<engine::Screen>()));
  engine::sdl::DesktopNotifications desktop;  // goes before the world it delivers for
  desktop.Install(world);

  // Scenes shown, fades begun, popups: the developer log follows the game's flow.
  world.Service<engine::GameEvents>().AddListener([](std::string_view type, const nlohmann::json& fields) {
    engine::Log::Info("event " + std::string(type) + " " + fields.dump());
  });
  // Every board the game shows reports to the log, from its first frame.
  world.Scenes().AddLoadedListener([&world, &observer](const std::string&) {
    if (Board* b = world.FindComponent<Board>()) b->observer = &observer;
  });
  if (o.direct) {
    // --level plays the game's own level (its tutorial included), --level-file a file as a number.
    PlaySetup setup{o.levelFile.empty() ? std::filesystem::path() : level,
                    o.levelFile.empty() ? o.level : o.number, ""};
    setup.serverUrl = o.server;
    if (!OpenPlayScene(world, setup, error)) return Fail(error);
  } else if (GameSetup game{.serverUrl = o.server}; !OpenGame(world, game, error)) {
    // The game as a player starts it: the splash, the home screen, the map.
    return Fail(error);
  }

  auto& cursor = rt->AddLayer<engine::sdl::GridCursor>(engine::sdl::rank::kOverlay, world);
  rt->AddKeyListener([&cursor](const engine::sdl::KeyEvent& e) { return cursor.OnKey(e); });
  engine::sdl::LayoutReport layout(*rt);
  engine::Ref<Board> board;
  // Where the board's cells are in the window, once the play screen has fitted the board and it
  // has stayed put for a frame (and again whenever it moves and settles): tools and tests aim there.
  engine::Vec2 placedFirst{-1e9f, -1e9f}, loggedFirst{-1e9f, -1e9f};
  float placedPitch = 0, loggedPitch = 0;
  rt->AddFrameListener([&] {
    if (o.logUi) layout.Update();  // the interface as the last frame drew it
    Board* b = board.Get();
    if (!b) {
      // A play scene has come (or a new level in it): the keyboard cursor walks its grid.
      b = world.FindComponent<Board>();
      if (!b || b->Rows() <= 0) b = nullptr;
      if (b) {
        board = engine::Ref<Board>(b);
        observer.board = board;
        b->observer = &observer;
        loggedPitch = 0;
      }
    }
    if (b) {
      const engine::Vec2 first = rt->WorldToWindow(b->Object().TransformPoint(b->NodeLocalPosition(0, 0)));
      const engine::Vec2 next = rt->WorldToWindow(b->Object().TransformPoint(b->NodeLocalPosition(0, 1)));
      const float pitch = next.x - first.x;
      const auto near = [](engine::Vec2 a, engine::Vec2 c, float p, float q) {
        return std::abs(a.x - c.x) < 0.5f && std::abs(a.y - c.y) < 0.5f && std::abs(p - q) < 0.05f;
      };
      const bool settled = near(first, placedFirst, pitch, placedPitch);
      placedFirst = first;
      placedPitch = pitch;
      if (settled && !near(first, loggedFirst, pitch, loggedPitch)) {
        loggedFirst = first;
        loggedPitch = pitch;
        engine::sdl::GridCursor::Grid grid;
        grid.rows = b->Rows();
        grid.columns = b->Columns();
        grid.cellSize = b->NodeSize() * b->Object().LocalScale().x;  // as the play screen fitted it
        grid.cellCentre = [ref = board](int i, int j) -> std::optional<engine::Vec3> {
          Board* bb = ref.Get();
          Node* n = bb ? bb->GetNode(i, j) : nullptr;
          if (!n || !n->CanStoreItem()) return std::nullopt;
          return bb->Object().TransformPoint(bb->NodeLocalPosition(i, j));
        };
        cursor.SetGrid(std::move(grid));
        char line[160];
        std::snprintf(line, sizeof line, "board %dx%d: cell (0,0) at window (%.1f, %.1f), cell pitch %.2f px",
                      b->Rows(), b->Columns(), first.x, first.y, pitch);
        engine::Log::Info(line);
      }
    }
    observer.LogGridWhenReady();
    cursor.BeforeFrame();
  });

  if (shooting) return Shoot(o, *rt);
  rt->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"TELLIMOOR"};
  Options o;
  auto* levelNumber =
      app.add_option("--level", o.level, "play this level at once (default: start from the splash screen)")
          ->check(CLI::Range(0, 3000));
  auto* levelFile =
      app.add_option("--level-file", o.levelFile, "play this level file instead")->check(CLI::ExistingFile);
  // A level being edited is not one of the player's: its result goes into the profile only as the
  // level it is said to be.
  app.add_option("--number", o.number, "store the level file's result as this level (default: nowhere)")
      ->check(CLI::Range(1, 3000))
      ->needs(levelFile);
  app.add_option("--seed", o.seed, "random seed");
  app.add_option("--resources", o.resources, "resource folder");
  app.add_option("--data-dir", o.dataDir, "folder of the player's files (default: XDG data directory)");
  app.add_flag("--offline", o.offline, "play without network");
  app.add_option("--server", o.server,
                 "base address of the game, score and account servers (default: the settings')")
      ->check([](const std::string& text) {
        std::string error;
        return ParseServerUrl(text, error) ? std::string() : error;
      })
      ->multi_option_policy(
          CLI::MultiOptionPolicy::TakeLast);  // scripts/play.sh gives one, the player may give another
  auto* shot =
      app.add_option("--screenshot", o.screenshot, "draw some frames, save them as this PNG file and exit");
  app.add_option("--frames", o.frames, "frames to draw before the screenshot")
      ->check(CLI::Range(1, 100000))
      ->needs(shot);
  app.add_flag("--headless", o.headless, "no window: print the level's event trace (by tellimoor-sim)");
  app.add_flag("--software", o.software, "draw with the software renderer");
  app.add_flag("--log-ui", o.logUi, "log where buttons and texts appear in the window (for tests and tools)");
  app.add_option_function<std::string>(
         "--window",
         [&o](const std::string& text) {
           std::string error;
           o.window = engine::ParseScreenSize(text, error);
         },
         "window size in pixels, WIDTHxHEIGHT: the screen the game lays itself out for")
      ->check([](const std::string& text) {
        std::string error;
        return engine::ParseScreenSize(text, error) ? std::string() : error;
      });
  app.add_option_function<std::string>(
         "--safe-area",
         [&o](const std::string& text) {
           std::string error;
           if (auto insets = engine::ParseSafeArea(text, error)) o.safeArea = *insets;
         },
         "insets of the screen's covered edges in pixels, TOP,BOTTOM,LEFT,RIGHT (default none)")
      ->check([](const std::string& text) {
        std::string error;
        return engine::ParseSafeArea(text, error) ? std::string() : error;
      });
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }
  if (std::string error;
      !engine::SafeAreaFits(o.safeArea, o.window.value_or(engine::ScreenSize{720, 1280}), error))
    return Fail(error);
  if (!o.resources.empty()) engine::Resources::SetRoot(o.resources);
  if (!o.dataDir.empty()) engine::DataDirectory::SetOverride(o.dataDir);
  if (o.offline) engine::DeviceInfo::SetOfflineMode(true);
  if (!o.server.empty()) {
    std::string error;
    o.server = *ParseServerUrl(o.server, error);
    // A server named on the command line is one to talk to, whatever the interfaces say.
    engine::DeviceInfo::SetNetworkAssumed(true);
  }
  o.direct = levelNumber->count() > 0 || levelFile->count() > 0;

  std::filesystem::path level = o.levelFile;
  if (level.empty()) {
    auto file = engine::Resources::Locate("Levels/" + std::to_string(o.level), {".json", ".txt"});
    if (!file)
      return Fail("no level " + std::to_string(o.level) + " in " + engine::Resources::Root().string());
    level = *file;
  }
  return o.headless ? RunHeadless(o, level) : RunWindow(o, level);
}
