/*
 * Writes one JSON object per request to a file, to standard output or nowhere. Write builds the
 * line before taking the mutex and holds it only for the fwrite, so lines from several threads do
 * not mix. Output stays in the stdio buffer until it fills, Flush is called or the log is
 * destroyed.
 */
#include "server/http/RequestLog.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace server {

RequestLog::RequestLog(const std::string& where) {
  if (where == "off") return;
  if (where == "-") {
    file_ = stdout;
    return;
  }
  file_ = std::fopen(where.c_str(), "a");
  if (!file_) throw std::runtime_error("cannot open the request log " + where);
  // Marks a file opened here, which the destructor closes; standard output is only flushed.
  owned_ = true;
}

RequestLog::~RequestLog() {
  if (owned_)
    std::fclose(file_);
  else if (file_)
    std::fflush(file_);
}

// The entry holds references, so its strings must live until the call returns.
void RequestLog::Write(const Entry& e) {
  if (!file_) return;
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  // This json type sorts its keys, so the line starts with bytes and ends with time_ms whatever
  // the order here. The time is cut to three decimals: 1.23456 becomes 1234 and then 1.234.
  nlohmann::json line = {{"time_ms", now},
                         {"remote", e.remote},
                         {"method", e.method},
                         {"path", e.path},
                         {"status", e.status},
                         {"bytes", e.bytes},
                         {"ms", static_cast<double>(static_cast<long>(e.milliseconds * 1000)) / 1000}};
  // Invalid UTF-8 in a path is written escaped rather than refused.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // dump escapes line breaks inside strings, so this is the only one in the record.
  text += '\n';
  std::lock_guard lock(mutex_);
  std::fwrite(text.data(), 1, text.size(), file_);
}

void RequestLog::Flush() {
  std::lock_guard lock(mutex_);
  if (file_) std::fflush(file_);
}

}  // namespace server
