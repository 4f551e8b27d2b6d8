#pragma once
#include <cstdio>
#include <mutex>
#include <string>

namespace server {

// One JSON line per request. The path is written without its query, which can carry hashes and
// access tokens.
class RequestLog {
 public:
  // "-" writes to standard output, "off" nowhere, anything else is a file appended to.
  explicit RequestLog(const std::string& where);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  struct Entry {
    const std::string& remote;
    const std::string& method;
    const std::string& path;
    unsigned status;
    std::size_t bytes;
    double milliseconds;
  };
  void Write(const Entry& entry);
  void Flush();

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

}  // namespace server
