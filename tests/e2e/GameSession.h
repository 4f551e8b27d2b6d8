#pragma once
// The game program in a real window on a private X server, run with --log-ui so the test knows
// where each button and text is; the test presses with xdotool and reads the screen it takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/support/TestSupport.h"

namespace e2e {

class GameSession {
 public:
  // Why the session cannot run here (a missing tool, no X server), or empty when it can.
  std::string Unavailable() {
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert", "tesseract"})
      if (!Which(tool)) return std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
    if (!x_.Start(900, 1400)) return "Xvfb does not start here";
    return "";
  }

  // Starts the game with `args` (a fresh data directory of the test's own is added unless the
  // arguments name one) and waits for its window. Offline unless `server` names one to talk to
  // (a server the test started on loopback, or a closed loopback port for a device that has a
  // network but no server answering: our advert networks load only with a network).
  ::testing::AssertionResult Start(std::vector<std::string> args, const std::string& server = "") {
    err_ = dir_ / "game.err";
    args.insert(args.begin(), GameProgram().string());
    bool hasData = false;
    for (const auto& a : args) hasData = hasData || a == "--data-dir";
    if (!hasData) args.insert(args.end(), {"--data-dir", DataDir().string()});
    if (!server.empty())
      args.insert(args.end(), {"--server", server});
    else if (offline)
      args.push_back("--offline");
    args.push_back("--log-ui");
    std::vector<std::string> env = Env();
    if (!server.empty()) env.insert(env.end(), {"TELLIMOOR_OFFLINE=0", "TELLIMOOR_SCORE_SECRET=e2e-secret"});
    if (!game_.Start(WithWatchdog(args), env, dir_ / "game.out", err_))
      return ::testing::AssertionFailure() << "cannot start";
    auto [status, id] = Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^TELLIMOOR$"}, Env(),
                            dir_.Path(), 60);
    if (status != 0) return ::testing::AssertionFailure() << "no game window found\n" << Log();
    window_ = id.substr(0, id.find('\n'));
    return ::testing::AssertionSuccess();
  }

  std::filesystem::path DataDir() const { return dir_ / "data"; }
  const std::filesystem::path& Scratch() const { return dir_.Path(); }
  std::string Log() const { return ReadAll(err_); }
  Child& Game() { return game_; }

  // Waits for a log line matching `pattern`, looking only after `from` characters of the log.
  std::optional<std::smatch> WaitLine(const std::string& pattern, double seconds = 30, std::size_t from = 0) {
    return WaitForLine(err_, pattern, seconds, &game_, from);
  }
  std::size_t LogSize() const { return Log().size(); }
  // Where an interface object is on screen, once it is there.
  std::optional<UiRect> Ui(const std::string& path, double seconds = 30) {
    return WaitForUi(err_, path, seconds, &game_);
  }

  // A tap as a finger or a mouse gives it: press, a short hold, release, on one point.
  bool Tap(int x, int y) {
    return Xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "sleep", "0.15",
                    "mousedown", "1", "sleep", "0.1", "mouseup", "1"}) == 0;
  }
  bool Tap(const UiRect& r) { return Tap(r.CentreX(), r.CentreY()); }
  // A drag in steps from one point to another.
  bool Drag(int x0, int y0, int x1, int y1) {
    std::vector<std::string> a{
        "mousemove", "--window", window_, std::to_string(x0), std::to_string(y0), "sleep", "0.2", "mousedown",
        "1",         "sleep",    "0.1"};
    for (int k = 1; k <= 4; ++k)
      for (const std::string& s :
           {std::string("mousemove"), std::string("--window"), window_,
            std::to_string(x0 + (x1 - x0) * k / 4), std::to_string(y0 + (y1 - y0) * k / 4),
            std::string("sleep"), std::string("0.05")})
        a.push_back(s);
    for (const char* s : {"sleep", "0.1", "mouseup", "1"}) a.push_back(s);
    return Xdotool(a) == 0;
  }
  bool Key(const std::string& key) { return Xdotool({"key", "--window", window_, key}) == 0; }

  // A picture of the window as it is now.
  std::filesystem::path Screenshot(const std::string& name) {
    const auto shot = dir_ / name;
    Run({"import", "-display", x_.Display(), "-window", window_, shot.string()}, Env(), dir_.Path(), 30);
    return shot;
  }
  // The text a player reads at an interface object's place, in a fresh screenshot.
  std::string Read(const UiRect& r, bool digits = false) {
    return ReadText(Screenshot("read.png"), r, dir_.Path(), digits);
  }
  // Reads until the screen shows `expected` (animations count numbers up and down), or the time is up;
  // returns what was read last.
  std::string ReadUntil(const UiRect& r, const std::string& expected, double seconds, bool digits = false) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      text = Read(r, digits);
      if (text == expected) break;
    } while (std::chrono::steady_clock::now() < end);
    return text;
  }

  // Leak checking is off for the windowed game: SDL loads the X11 libraries at run time and unloads
  // them at exit, and what they (and D-Bus) keep for the process's lifetime then shows up as leaks
  // of no known library. The program's own leaks are checked by the dummy-driver screenshot test.
  std::vector<std::string> Env() const {
    std::vector<std::string> env = {"DISPLAY=" + x_.Display(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11",
                                    "ASAN_OPTIONS=detect_leaks=0"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return env;
  }
  // A game that talks to a server the test runs (given with --server) starts without --offline.
  bool offline = true;
  std::vector<std::string> extraEnv;
  int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return Run(args, Env(), dir_.Path(), 20).first;
  }
  const std::string& Window() const { return window_; }

 private:
  testsupport::TempDir dir_;
  Xvfb x_;
  Child game_;
  std::filesystem::path err_;
  std::string window_;
};

}  // namespace e2e
