#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct ReceivedRequest {
  std::string method;
  std::string target;                          // "/path?query"
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct Reply {
  int status = 200;  // 0: close the connection without answering
  std::string contentType = "text/plain";
  std::string body;
};

// A small HTTP/1.1 server on 127.0.0.1 (a free port), one thread per connection, one request per
// connection. The handler runs on the connection's thread and may block; returning nothing keeps
// the connection open without ever answering, until the client hangs up or the server stops.
class LoopbackHttpServer {
 public:
  using Handler = std::function<std::optional<Reply>(const ReceivedRequest&)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view path) const;

  std::vector<ReceivedRequest> Requests() const;
  std::size_t RequestCount() const;
  // Connections the client closed while the server held them unanswered.
  std::size_t HungUpByClient() const { return hungUp_; }
  // Waits (up to `max`) until `pred` holds; true if it did.
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds max) const;

 private:
  void AcceptLoop();
  void Serve(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int wake_[2] = {-1, -1};  // written once on stop; every poll() watches the read end
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> hungUp_{0};
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// Splits an application/x-www-form-urlencoded body into its fields, in order ("+" is a space).
std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body);

// A port on 127.0.0.1 that nothing listens on (bound, then released).
int UnusedPort();

}  // namespace testsupport
