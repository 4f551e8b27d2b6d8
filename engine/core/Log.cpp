/*
 * Stores log lines in memory and passes each one to standard error and to a sink when these are
 * set. Write does the work, and the other calls read or change the same LogState. That state is
 * thread_local, so lines, sink, echo and capacity belong to the calling thread alone.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<std::string> lines;
  std::size_t capacity = 20000;
  Log::Sink sink;
  bool echo = false;
};

LogState& State() {
  thread_local LogState state;
  return state;
}

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Warning:
      return "warning: ";
    case Log::Level::Error:
      return "error: ";
    default:
      return "";
  }
}

}  // namespace

void Log::Write(Level level, std::string_view line) {
  LogState& s = State();
  std::string text = std::string(Prefix(level)) + std::string(line);
  // At the default capacity, the 20001st line first removes 10000 old ones, leaving 10001 with
  // itself.
  if (s.lines.size() >= s.capacity) {
    // Drop the older half at once so a long run does not shift the vector on every line.
    s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(s.capacity / 2));
  }
  if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
  if (s.sink) s.sink(level, text);
  s.lines.push_back(std::move(text));
}

const std::vector<std::string>& Log::Lines() {
  return State().lines;
}
void Log::Clear() {
  State().lines.clear();
}

bool Log::Contains(std::string_view fragment) {
  return Count(fragment) > 0;
}

std::size_t Log::Count(std::string_view fragment) {
  std::size_t n = 0;
  for (const auto& l : State().lines)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void Log::SetSink(Sink sink) {
  State().sink = std::move(sink);
}
void Log::SetEcho(bool toStderr) {
  State().echo = toStderr;
}
void Log::SetCapacity(std::size_t lines) {
  // The minimum is 2 because half of 1 rounds to 0: Write would then erase nothing and the list
  // would grow without bound.
  State().capacity = lines < 2 ? 2 : lines;
}

}  // namespace engine
