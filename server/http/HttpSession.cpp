/*
 * Runs one connection as a loop of asynchronous steps: ReadNext reads a request, OnRead checks it
 * and hands it to the router, Answer logs and writes the reply, and OnWritten reads the next
 * request or ends the connection. Each pending step holds a shared pointer, so the session lives
 * until no step is left. The steps run on the stream's strand, so the members need no lock.
 * Parser, buffer and response are members because the asynchronous operations use them after the
 * starting method has returned.
 */
#include "server/http/HttpSession.h"

#include <boost/asio/dispatch.hpp>

#include "server/http/HttpServer.h"
#include "server/http/RateLimiter.h"
#include "server/http/RequestLog.h"
#include "server/http/Router.h"

namespace server {

namespace beast = boost::beast;
namespace http = beast::http;

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, HttpServer& server)
    : stream_(std::move(socket)), server_(server) {
  beast::error_code ec;
  auto endpoint = stream_.socket().remote_endpoint(ec);
  if (!ec) {
    auto address = endpoint.address();
    // A v4 client of a dual-stack socket counts as its v4 address for the rate limit.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
      address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    remote_ = address.to_string();
  }
}

// Runs once the last handler has let go of the session. The server's map is keyed by this address,
// so the entry has to go before the memory can be reused.
HttpSession::~HttpSession() {
  server_.Forget(this);
}

// Separate from the constructor because shared_from_this needs a shared_ptr that already owns the
// session.
void HttpSession::Start() {
  boost::asio::dispatch(stream_.get_executor(),
                        beast::bind_front_handler(&HttpSession::ReadNext, shared_from_this()));
}

void HttpSession::CloseIfIdle() {
  // The caller is on another thread, so the check moves to the strand. A cancelled read comes back
  // to OnRead as operation_aborted, which closes the connection.
  boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
    if (self->waiting_ && self->buffer_.size() == 0) self->stream_.cancel();
  });
}

void HttpSession::ReadNext() {
  if (server_.Draining() && buffer_.size() == 0) return Close();
  // A Beast parser serves a single message, so each request gets a new one. buffer_ stays, as it
  // may already hold the start of the next request.
  parser_.emplace();
  parser_->body_limit(server_.limits().maxBodyBytes);
  parser_->header_limit(static_cast<std::uint32_t>(server_.limits().maxHeaderBytes));
  waiting_ = true;
  // One deadline covers both the wait for the request and reading all of it.
  stream_.expires_after(server_.limits().readTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void HttpSession::OnRead(beast::error_code ec) {
  waiting_ = false;
  started_ = std::chrono::steady_clock::now();
  // Cleared before the error checks, because Answer logs the method and path: a malformed request
  // would otherwise be logged under those of the one before.
  request_ = HttpRequest{};
  request_.remote = remote_;
  if (ec == http::error::end_of_stream || ec == boost::asio::error::operation_aborted ||
      ec == beast::error::timeout || ec == boost::asio::error::connection_reset)
    return Close();
  // After a failed parse the start of the next request is unknown, so these refusals end the
  // connection.
  if (ec == http::error::body_limit) return Answer(HttpReply::Error(413, "request body too large"), false);
  if (ec == http::error::header_limit)
    return Answer(HttpReply::Error(431, "request header too large"), false);
  if (ec) return Answer(HttpReply::Error(400, "malformed HTTP request"), false);

  auto& req = parser_->get();
  request_.method = std::string(req.method_string());
  std::string_view target(req.target().data(), req.target().size());
  auto mark = target.find('?');
  request_.path = std::string(target.substr(0, mark));
  if (mark != std::string_view::npos) request_.query = std::string(target.substr(mark + 1));
  request_.contentType = std::string(req[http::field::content_type]);
  request_.authorization = std::string(req[http::field::authorization]);
  request_.body = std::move(req.body());
  bool keepAlive = req.keep_alive();

  // This request was read to its end, so the connection can stay usable after the refusal.
  if (!server_.limiter().Allow(remote_)) return Answer(HttpReply::Error(429, "too many requests"), keepAlive);
  // The reply may come from another thread (a write waiting for its commit): back onto the strand.
  server_.router().Dispatch(request_, [self = shared_from_this(), keepAlive](HttpReply reply) {
    boost::asio::dispatch(
        self->stream_.get_executor(),
        [self, keepAlive, reply = std::move(reply)]() mutable { self->Answer(std::move(reply), keepAlive); });
  });
}

void HttpSession::Answer(HttpReply reply, bool keepAlive) {
  // A stop may have begun while the request was being handled, so draining is checked again here.
  keepAlive = keepAlive && !server_.Draining();
  response_ = {};
  response_.version(11);
  response_.result(reply.status);
  response_.set(http::field::server, "tellimoor-server");
  response_.set(http::field::content_type, reply.contentType);
  response_.keep_alive(keepAlive);
  response_.body() = std::move(reply.body);
  // Sets Content-Length from the body, so it has to follow the assignment above.
  response_.prepare_payload();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
  // The time runs from the end of reading to here, without the write. The size comes from
  // response_ because reply.body has been moved from.
  server_.log().Write({remote_, request_.method, request_.path, reply.status, response_.body().size(), ms});
  stream_.expires_after(server_.limits().readTimeout);
  http::async_write(stream_, response_,
                    [self = shared_from_this(), close = !keepAlive](beast::error_code ec, std::size_t) {
                      self->OnWritten(ec, close);
                    });
}

void HttpSession::OnWritten(beast::error_code ec, bool close) {
  if (ec) return Close();
  if (close) return DrainThenClose();
  // The next read starts only after the write is done, so pipelined requests are answered in
  // order.
  ReadNext();
}

// Closing a socket with unread bytes makes the kernel reset the connection, and the client may lose
// the reply it was sent (a 413 while it is still sending its body). So the rest is read and dropped
// for a short while first.
void HttpSession::DrainThenClose() {
  beast::error_code ignored;
  stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  // Set on the first pass only, so the two seconds cover the whole drain. The + 1 below keeps
  // drained_ above zero after any read, so the deadline is not renewed.
  if (drained_ == 0) stream_.expires_after(std::chrono::seconds(2));
  if (drained_ > kMaxDrainBytes) return Close();
  stream_.async_read_some(boost::asio::buffer(drainBuffer_),
                          [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                            self->drained_ += n + 1;
                            if (ec) return self->Close();
                            self->DrainThenClose();
                          });
}

// Starts no new operation, so the session is destroyed when the last handler holding it is gone.
void HttpSession::Close() {
  beast::error_code ignored;
  stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  stream_.socket().close(ignored);
}

}  // namespace server
