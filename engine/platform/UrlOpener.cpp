#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> command{"xdg-open"};
};

State& GetState() {
  static State state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Why `url` is refused, or nothing when it may be opened.
std::optional<std::string> Refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "the address holds control characters";
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "the address has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || std::strchr("/?#", rest[2]))
      return "the address names no host";
    return std::nullopt;
  }
  if (scheme == "mailto") {
    if (rest.empty()) return "the address names no recipient";
    return std::nullopt;
  }
  return "only http, https and mailto addresses are opened";
}

}  // namespace

std::optional<std::vector<std::string>> UrlOpener::CommandFor(std::string_view url) {
  if (Refusal(url)) return std::nullopt;
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> argv = s.command;
  argv.emplace_back(url);
  return argv;
}

void UrlOpener::SetCommand(std::vector<std::string> command) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.command = command.empty() ? std::vector<std::string>{"xdg-open"} : std::move(command);
}

bool UrlOpener::Open(std::string_view url) {
  if (auto why = Refusal(url)) {
    Log::Warning("url opener: refused \"" + std::string(url.substr(0, 200)) + "\": " + *why);
    return false;
  }
  const auto argv = *CommandFor(url);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (err != 0) {
    Log::Error("url opener: cannot start " + argv[0] + ": " + std::strerror(err));
    return false;
  }
  Log::Info("url opener: opening " + std::string(url));
  // The opener usually hands over to the browser and ends at once, but may also live as long as
  // the page; reap it on the side so it never lingers as a zombie and the game never waits for it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine
