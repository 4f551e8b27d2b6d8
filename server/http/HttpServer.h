#pragma once
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

class HttpSession;
class RateLimiter;
class RequestLog;
class Router;

struct HttpLimits {
  std::size_t maxBodyBytes = 4 << 20;
  std::size_t maxHeaderBytes = 16 << 10;
  // A connection that sends nothing for this long, or takes this long over one request, is closed.
  std::chrono::seconds readTimeout{60};
};

// HTTP/1.1 with keep-alive on a few threads that share every connection; no thread per connection.
// Request handlers run on these threads and may block for as long as a database query takes.
class HttpServer {
 public:
  HttpServer(const Router& router, RequestLog& log, RateLimiter& limiter, HttpLimits limits, int threads);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds "ADDR:PORT" or "[V6ADDR]:PORT"; port 0 takes a free one. Throws when it cannot.
  void Listen(const std::string& address);
  unsigned short Port() const;
  // Accepts connections on the worker threads; returns at once.
  void Start();
  // SIGTERM and SIGINT start a graceful stop.
  void StopOnSignals(std::chrono::milliseconds grace);
  // Graceful stop, from any thread: no new connections, idle ones closed, requests in flight
  // answered (then their connections closed); after `grace` whatever is left is cut.
  void Stop(std::chrono::milliseconds grace);
  // Blocks until the server has stopped.
  void Wait();

  // For the connections.
  const Router& router() const { return router_; }
  RequestLog& log() { return log_; }
  RateLimiter& limiter() { return limiter_; }
  const HttpLimits& limits() const { return limits_; }
  bool Draining() const { return draining_; }
  void Forget(const HttpSession* session);

 private:
  void Accept();
  void FinishWhenQuiet(std::chrono::steady_clock::time_point deadline);

  const Router& router_;
  RequestLog& log_;
  RateLimiter& limiter_;
  HttpLimits limits_;
  int threadCount_;
  std::atomic<bool> draining_{false};
  std::atomic<bool> stopping_{false};
  std::mutex sessionsMutex_;
  std::unordered_map<const HttpSession*, std::weak_ptr<HttpSession>> sessions_;
  std::vector<std::thread> threads_;
  // Declared last so it goes first: connections it still holds unregister from the members above.
  std::unique_ptr<boost::asio::io_context> io_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
  std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
  std::unique_ptr<boost::asio::signal_set> signals_;
  std::unique_ptr<boost::asio::steady_timer> quietTimer_;
};

}  // namespace server
