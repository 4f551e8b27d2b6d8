#pragma once
// Running the game program and the X tools from a test: child processes with their own
// environment and output files, a private Xvfb display, and the game's log read back.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

inline std::filesystem::path GameProgram() {
  return TELLIMOOR_GAME_PROGRAM;
}
inline std::filesystem::path Fixture(const char* name) {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// A program on the PATH, or nullopt.
inline std::optional<std::filesystem::path> Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::filesystem::path p = std::filesystem::path(dir) / name;
    if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p;
  }
  return std::nullopt;
}

// One child process. Killed (by its own id) if still running when the object goes.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // A polite stop first, so a watchdog (below) passes it on to the program it watches; then a kill.
  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGTERM);
      if (!Wait(5)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }

  // argv[0] is looked up on the PATH; `env` entries ("NAME=value") are added to this process's
  // environment, replacing what is there. Output goes to the given files (empty: /dev/null).
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
             const std::filesystem::path& out = {}, const std::filesystem::path& err = {}, int passFd = -1) {
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      std::string entry(*e);
      bool replaced = false;
      for (const auto& mine : env)
        if (entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0) replaced = true;
      if (!replaced) envs.push_back(entry);
    }
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (const auto& e : envs) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.empty() ? "/dev/null" : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.empty() ? "/dev/null" : err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&fa, passFd, passFd);  // clears close-on-exec
    const int rc = posix_spawnp(&pid_, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) pid_ = -1;
    return rc == 0;
  }

  // The exit status once the process has ended (128 + signal when killed), or nullopt.
  std::optional<int> Poll() {
    if (status_ || pid_ <= 0) return status_;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return status_;
  }
  std::optional<int> Wait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Poll() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Poll();
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// `argv` run under a watchdog that ends it after `seconds`: a test process that is itself killed
// (a test timeout) cannot leave a game window running and drawing for ever.
inline std::vector<std::string> WithWatchdog(std::vector<std::string> argv, int seconds = 240) {
  argv.insert(argv.begin(), {"timeout", "--kill-after=5", std::to_string(seconds)});
  return argv;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program to its end and returns its exit status and standard output.
inline std::pair<int, std::string> Run(const std::vector<std::string>& argv,
                                       const std::vector<std::string>& env,
                                       const std::filesystem::path& scratch, double seconds = 30) {
  const auto out = scratch / "run.out";
  Child c;
  if (!c.Start(argv, env, out, scratch / "run.err")) return {-1, ""};
  auto st = c.Wait(seconds);
  return {st ? *st : -1, ReadAll(out)};
}

// Waits until the file holds a line matching `pattern` (after position `from`); returns the match.
inline std::optional<std::smatch> WaitForLine(const std::filesystem::path& file, const std::string& pattern,
                                              double seconds, Child* alive = nullptr, std::size_t from = 0) {
  static thread_local std::string text;  // the match refers into it
  const std::regex re(pattern);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    text = ReadAll(file);
    std::smatch m;
    if (text.size() > from &&
        std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(from), text.cend(), m, re))
      return m;
    if (alive && alive->Poll()) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// Where the game (run with --log-ui) last reported an interface object: its window rectangle.
struct UiRect {
  int x = 0, y = 0, w = 0, h = 0;
  int CentreX() const { return x + w / 2; }
  int CentreY() const { return y + h / 2; }
};
// The last "ui <kind> <path> at (x, y) size w x h" line for `path` in the log, unless a later
// "ui gone <path>" says it left the screen.
inline std::optional<UiRect> FindUi(const std::string& log, const std::string& path) {
  std::optional<UiRect> found;
  std::istringstream lines(log);
  const std::regex at(R"(^ui (?:button|text) (.+) at \((-?\d+), (-?\d+)\) size (\d+) x (\d+)$)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, at) && m[1] == path)
      found = UiRect{std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    else if (line == "ui gone " + path)
      found.reset();
  }
  return found;
}
// Waits until the game reports `path` on screen.
inline std::optional<UiRect> WaitForUi(const std::filesystem::path& log, const std::string& path,
                                       double seconds, Child* alive = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    if (auto r = FindUi(ReadAll(log), path)) return r;
    if (alive && alive->Poll()) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// What a player reads in a rectangle of a screenshot, through optical character recognition
// (tesseract): the picture is cut out, greyed and enlarged, as the recogniser reads large dark
// or light text on a plain ground best. `digits` restricts it to numbers. Empty when nothing is
// read or the tools are missing.
inline std::string ReadText(const std::filesystem::path& picture, const UiRect& r,
                            const std::filesystem::path& scratch, bool digits = false) {
  const auto cut = scratch / "ocr.png";
  const std::string geometry =
      std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
  if (Run({"convert", picture.string(), "-crop", geometry, "+repage", "-resize", "300%", "-colorspace",
           "gray", cut.string()},
          {}, scratch)
          .first != 0)
    return "";
  std::vector<std::string> argv{"tesseract", cut.string(), "stdout", "--psm", "7"};
  if (digits) argv.insert(argv.end(), {"-c", "tessedit_char_whitelist=0123456789"});
  std::string text = Run(argv, {"OMP_THREAD_LIMIT=1"}, scratch).second;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
  return text;
}

// A private X server on a free display, for as long as the object lives.
class Xvfb {
 public:
  // False when Xvfb is not installed or does not start.
  bool Start(int width, int height) {
    // A display of its own, drawn at random from 200 to 900 so that runs side by side (and other
    // servers on the machine) do not meet; a taken one is tried again with another number.
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 8; ++attempt)
      if (StartOn(std::uniform_int_distribution<int>(200, 900)(pick), width, height)) return true;
    return false;
  }
  const std::string& Display() const { return display_; }

 private:
  bool StartOn(int display, int width, int height) {
    auto program = Which("Xvfb");
    if (!program) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // -displayfd: the server writes the display's number once it accepts clients.
    const bool started = server_.Start(
        WithWatchdog({program->string(), ":" + std::to_string(display), "-displayfd", std::to_string(fds[1]),
                      "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                      "-nolisten", "tcp", "-noreset"},
                     900),
        {}, {}, {}, fds[1]);
    close(fds[1]);
    if (!started) {
      close(fds[0]);
      return false;
    }
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }

  Child server_;
  std::string display_;
};

// Keeps a screenshot for people to look at, when TELLIMOOR_SHOTS names a folder.
inline void Keep(const std::filesystem::path& shot, const std::string& name) {
  const char* dir = std::getenv("TELLIMOOR_SHOTS");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(shot, std::filesystem::path(dir) / name,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace e2e
