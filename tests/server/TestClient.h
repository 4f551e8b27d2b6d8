#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A blocking HTTP/1.1 client over loopback with one keep-alive connection, for the server tests.
struct TestReply {
  unsigned status = 0;  // 0 when the connection failed or closed without an answer
  std::string body;
  std::string contentType;
  bool keepAlive = false;
};

class TestClient {
 public:
  explicit TestClient(unsigned short port, std::string host = "127.0.0.1");
  ~TestClient();

  TestReply Get(const std::string& target);
  TestReply Post(const std::string& target, const std::string& body,
                 const std::string& contentType = "application/x-www-form-urlencoded");
  // Any method and headers; reconnects when the last answer closed the connection.
  TestReply Send(const std::string& method, const std::string& target, const std::string& body,
                 const std::vector<std::pair<std::string, std::string>>& headers);
  // Writes raw bytes and reads one answer.
  TestReply Raw(const std::string& bytes);
  // Whether the connection of the last answer is still open (no reconnect happened since).
  int Connections() const { return connections_; }

 private:
  void Connect();

  unsigned short port_;
  std::string host_;
  boost::asio::io_context io_;
  std::unique_ptr<boost::beast::tcp_stream> stream_;
  int connections_ = 0;
};

using Fields = std::vector<std::pair<std::string, std::string>>;
// "a=1&b=x%20y" with every byte but letters, digits and -._~ escaped, as the game sends forms.
std::string EncodeForm(const Fields& fields);
