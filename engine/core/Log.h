#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The developer log. Every line is kept in memory (tests read them back) and passed to the sinks
// the program installs: the game writes to standard error, the simulator to a file when asked.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view line) { Write(Level::Info, line); }
  static void Warning(std::string_view line) { Write(Level::Warning, line); }
  static void Error(std::string_view line) { Write(Level::Error, line); }
  static void Write(Level level, std::string_view line);

  // Lines logged since the last Clear (bounded: the oldest lines are dropped first).
  static const std::vector<std::string>& Lines();
  static void Clear();
  static bool Contains(std::string_view fragment);
  static std::size_t Count(std::string_view fragment);

  static void SetSink(Sink sink);
  static void SetEcho(bool toStderr);
  static void SetCapacity(std::size_t lines);
};

}  // namespace engine
