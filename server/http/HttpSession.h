#pragma once
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "server/http/HttpMessage.h"

namespace server {

class HttpServer;

// One client connection: reads requests one after the other, answers each, and keeps the connection
// while the client asks for it. Everything of a connection runs on its own strand.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket socket, HttpServer& server);
  ~HttpSession();

  void Start();
  // For a graceful stop: a connection waiting for its next request is closed; one in the middle of a
  // request closes after answering it.
  void CloseIfIdle();

 private:
  void ReadNext();
  void OnRead(boost::beast::error_code ec);
  void Answer(HttpReply reply, bool keepAlive);
  void OnWritten(boost::beast::error_code ec, bool close);
  void DrainThenClose();
  void Close();

  static constexpr std::size_t kMaxDrainBytes = 64 << 20;

  boost::beast::tcp_stream stream_;
  HttpServer& server_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  boost::beast::http::response<boost::beast::http::string_body> response_;
  std::string remote_;
  bool waiting_ = false;  // for the next request, not inside one
  HttpRequest request_;
  std::chrono::steady_clock::time_point started_;
  std::array<char, 16384> drainBuffer_;
  std::size_t drained_ = 0;
};

}  // namespace server
