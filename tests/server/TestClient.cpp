/*
 * Sends requests over a blocking stream and turns each answer into a TestReply. Get and Post go
 * through Send; Send and Raw both connect when there is no stream, write, and let ReadReply read
 * one answer. An answer that ends keep-alive, or none at all, drops the stream, so the next
 * request connects again and raises the connection count. EncodeForm stands apart and builds form
 * bodies.
 */
#include "tests/server/TestClient.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

TestClient::TestClient(unsigned short port, std::string host) : port_(port), host_(std::move(host)) {}
TestClient::~TestClient() = default;

void TestClient::Connect() {
  stream_ = std::make_unique<beast::tcp_stream>(io_);
  stream_->expires_after(std::chrono::seconds(30));
  // The host must be a numeric address, since make_address throws on a name. A failed connect
  // throws too, so only connections that succeeded are counted.
  stream_->connect(tcp::endpoint(boost::asio::ip::make_address(host_), port_));
  ++connections_;
}

TestReply TestClient::Get(const std::string& target) {
  return Send("GET", target, "", {});
}

TestReply TestClient::Post(const std::string& target, const std::string& body,
                           const std::string& contentType) {
  return Send("POST", target, body, {{"Content-Type", contentType}});
}

namespace {

TestReply ReadReply(beast::tcp_stream& stream) {
  TestReply reply;
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // 256 << 20 is 268435456 bytes, well above Beast's default limit for a response body.
  parser.body_limit(256 << 20);
  beast::error_code ec;
  http::read(stream, buffer, parser, ec);
  // The untouched reply has status 0 and keepAlive false, which makes the callers drop the stream.
  if (ec) return reply;
  auto& res = parser.get();
  reply.status = res.result_int();
  reply.body = res.body();
  reply.contentType = std::string(res[http::field::content_type]);
  reply.keepAlive = res.keep_alive();
  return reply;
}

}  // namespace

TestReply TestClient::Send(const std::string& method, const std::string& target, const std::string& body,
                           const std::vector<std::pair<std::string, std::string>>& headers) {
  if (!stream_) Connect();
  http::request<http::string_body> req{http::string_to_verb(method), target, 11};
  req.set(http::field::host, host_);
  // These come after Host and replace a field of the same name, so a caller can send its own Host.
  for (const auto& [name, value] : headers) req.set(name, value);
  req.body() = body;
  // Works out Content-Length from the body, so the body must be in place by now.
  req.prepare_payload();
  stream_->expires_after(std::chrono::seconds(30));
  beast::error_code ec;
  http::write(*stream_, req, ec);  // a refused large body may fail half-way; the answer is read anyway
  TestReply reply = ReadReply(*stream_);
  if (!reply.keepAlive || reply.status == 0) stream_.reset();
  return reply;
}

TestReply TestClient::Raw(const std::string& bytes) {
  if (!stream_) Connect();
  beast::error_code ec;
  boost::asio::write(*stream_, boost::asio::buffer(bytes), ec);
  TestReply reply = ReadReply(*stream_);
  if (!reply.keepAlive || reply.status == 0) stream_.reset();
  return reply;
}

std::string EncodeForm(const Fields& fields) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    for (const std::string* part : {&name, &value}) {
      // Unsigned, so that bytes from 128 up stay valid for isalnum and as indexes into hex: 0xC3
      // gives C and 3.
      for (unsigned char c : *part) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
          out += static_cast<char>(c);
        } else {
          out += '%';
          out += hex[c >> 4];
          out += hex[c & 15];
        }
      }
      // Compares addresses, not text, so a value equal to its name gets no second sign.
      if (part == &name) out += '=';
    }
  }
  return out;
}
