/*
 * Accepts TCP connections and runs them on a pool of threads that share one io_context. Listen has
 * to come before Start. Each accepted socket becomes an HttpSession, kept alive by its own pending
 * handlers, while sessions_ holds only a weak pointer for finding and counting it. Stop sets
 * draining_, closes the acceptor and polls until sessions_ is empty or the grace is over, then
 * stops the io_context, which lets the threads end and Wait return.
 */
#include "server/http/HttpServer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <csignal>
#include <stdexcept>

#include "server/http/HttpSession.h"
#include "server/http/RequestLog.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A thread count of zero or less means one per hardware thread; hardware_concurrency may itself
// return 0, hence the lower bound of 1.
HttpServer::HttpServer(const Router& router, RequestLog& log, RateLimiter& limiter, HttpLimits limits,
                       int threads)
    : router_(router),
      log_(log),
      limiter_(limiter),
      limits_(limits),
      threadCount_(threads > 0 ? threads
                               : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
      io_(std::make_unique<asio::io_context>(threadCount_)) {
  // Keeps run() from returning on the worker threads while nothing is pending.
  work_.emplace(io_->get_executor());
}

HttpServer::~HttpServer() {
  work_.reset();
  io_->stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  // These three use the io_context and have to go before it. Destroying it drops the handlers
  // still pending and with them the last sessions, whose destructors call Forget, so sessions_ and
  // its mutex must still exist then.
  signals_.reset();
  quietTimer_.reset();
  acceptor_.reset();
  io_.reset();
}

void HttpServer::Listen(const std::string& address) {
  // The last colon marks the port, because a V6 address has colons of its own: "[::1]:8080" gives
  // port 8080 and, once the brackets are off, host "::1".
  auto colon = address.rfind(':');
  if (colon == std::string::npos) throw std::runtime_error("listen address needs a port: " + address);
  std::string host = address.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int port = 0;
  try {
    port = std::stoi(address.substr(colon + 1));
  } catch (const std::exception&) {
    throw std::runtime_error("bad port in " + address);
  }
  if (port < 0 || port > 65535) throw std::runtime_error("bad port in " + address);
  boost::system::error_code ec;
  auto ip = asio::ip::make_address(host.empty() ? "0.0.0.0" : host, ec);
  if (ec) throw std::runtime_error("bad listen address " + host);
  tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
  acceptor_ = std::make_unique<tcp::acceptor>(*io_);
  acceptor_->open(endpoint.protocol());
  acceptor_->set_option(asio::socket_base::reuse_address(true));
  acceptor_->bind(endpoint, ec);
  if (ec) throw std::runtime_error("cannot listen on " + address + ": " + ec.message());
  acceptor_->listen(asio::socket_base::max_listen_connections);
}

unsigned short HttpServer::Port() const {
  return acceptor_ ? acceptor_->local_endpoint().port() : 0;
}

void HttpServer::Start() {
  if (!acceptor_) throw std::runtime_error("Listen before Start");
  asio::post(acceptor_->get_executor(), [this] { Accept(); });
  for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { io_->run(); });
}

void HttpServer::Accept() {
  acceptor_->async_accept(asio::make_strand(*io_), [this](boost::system::error_code ec, tcp::socket socket) {
    if (ec) {
      if (!acceptor_->is_open() || draining_) return;
    } else if (draining_) {
      return;
    } else {
      auto session = std::make_shared<HttpSession>(std::move(socket), *this);
      {
        // Listed before it starts, so that a session already reading can be found by Stop.
        std::lock_guard lock(sessionsMutex_);
        sessions_[session.get()] = session;
      }
      session->Start();
    }
    Accept();
  });
}

void HttpServer::Forget(const HttpSession* session) {
  std::lock_guard lock(sessionsMutex_);
  sessions_.erase(session);
}

void HttpServer::StopOnSignals(std::chrono::milliseconds grace) {
  signals_ = std::make_unique<asio::signal_set>(*io_, SIGTERM, SIGINT);
  signals_->async_wait([this, grace](boost::system::error_code ec, int) {
    if (!ec) Stop(grace);
  });
}

void HttpServer::Stop(std::chrono::milliseconds grace) {
  // Only the first call counts: a later one, even with a shorter grace, changes nothing.
  if (stopping_.exchange(true)) return;
  auto deadline = std::chrono::steady_clock::now() + grace;
  asio::post(*io_, [this, deadline] {
    draining_ = true;
    boost::system::error_code ignored;
    if (acceptor_) acceptor_->close(ignored);
    if (signals_) signals_->cancel(ignored);
    // The strong pointers outlive the lock on purpose. If one turned out to be the last and were
    // released under it, ~HttpSession would call Forget and lock the same mutex again.
    std::vector<std::shared_ptr<HttpSession>> open;
    {
      std::lock_guard lock(sessionsMutex_);
      for (auto& [key, weak] : sessions_)
        if (auto s = weak.lock()) open.push_back(std::move(s));
    }
    for (auto& s : open) s->CloseIfIdle();
    quietTimer_ = std::make_unique<asio::steady_timer>(*io_);
    FinishWhenQuiet(deadline);
  });
}

void HttpServer::FinishWhenQuiet(std::chrono::steady_clock::time_point deadline) {
  bool quiet;
  {
    std::lock_guard lock(sessionsMutex_);
    quiet = sessions_.empty();
  }
  if (quiet || std::chrono::steady_clock::now() >= deadline) {
    // Flushed before the stop, since Wait can return as soon as the threads have left run().
    log_.Flush();
    work_.reset();
    io_->stop();
    return;
  }
  quietTimer_->expires_after(std::chrono::milliseconds(10));
  quietTimer_->async_wait([this, deadline](boost::system::error_code) { FinishWhenQuiet(deadline); });
}

void HttpServer::Wait() {
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

}  // namespace server
