/*
 * Serves HTTP on the loopback interface so that client code can be tested against real sockets.
 * One thread accepts connections and starts a thread for each; that thread reads a request,
 * records it, asks the handler for a reply, sends it and closes the socket. The request list is
 * shared between these threads and the test, so a mutex guards it. Stopping relies on a pipe: one
 * byte is written and never read, so its read end stays readable and wakes all the polling threads
 * at once. Helpers decode form bodies and find a free port.
 */
#include "tests/engine/platform/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

// Returns a socket that is bound but not yet listening; the caller owns it and must close it. Port
// 0 lets the kernel choose a free port, which getsockname then reports, so test runs side by side
// do not collide.
int BindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error(std::string("bind failed: ") + std::strerror(errno));
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "a%20b+c" into "a b c". A percent sign without two hex digits after it, as in "50%" or
// "%zz", is copied unchanged.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// The socket listens and the pipe exists before the thread starts, because the loop polls both.
// Clients can connect as soon as the constructor returns.
LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = BindLoopback(port_);
  if (::listen(listenFd_, 64) != 0) throw std::runtime_error("listen failed");
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Set before the byte is written, so a connection thread woken by the pipe sees that the server
  // is stopping and does not count a hang-up.
  stopping_ = true;
  (void)!::write(wake_[1], "x", 1);
  // The acceptor goes first: once it has ended, nobody appends to the connection list and the loop
  // below can walk it without the lock. The descriptors are closed last, when no thread polls them
  // any more. A handler that blocks delays this until it returns.
  acceptor_.join();
  for (auto& t : connections_) t.join();
  ::close(listenFd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Hands out a copy, so the caller can look through it while other connections keep adding
// requests.
std::vector<ReceivedRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

// Tests the predicate before the deadline, so even a wait of zero checks it once. No lock is held
// here, which lets the predicate call Requests or RequestCount.
bool LoopbackHttpServer::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds max) const {
  const auto deadline = std::chrono::steady_clock::now() + max;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void LoopbackHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A signal may interrupt poll; the ready flags are then still zero and the loop simply polls
    // again.
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // The new thread owns the descriptor and closes it whichever way Serve returns. Finished
    // threads stay in the list until the destructor joins them.
    connections_.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  std::string data;
  char buffer[16384];
  // Reads more bytes; false when the peer closed, the server stops, or an error occurred.
  auto readMore = [&]() {
    for (;;) {
      pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      // Checked before the socket, so stopping wins even if more data is waiting.
      if (fds[1].revents) return false;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
  };

  std::size_t headerEnd;
  // TCP may deliver the header in pieces, and the last piece may already hold some of the body;
  // both stay in the same buffer.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
    if (!readMore()) return;

  ReceivedRequest request;
  // A view into the buffer, valid only until more bytes are appended. All header parsing therefore
  // ends before the body is read.
  std::string_view head(data.data(), headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  std::string_view first = head.substr(0, lineEnd);
  const auto sp1 = first.find(' ');
  const auto sp2 = first.find(' ', sp1 + 1);
  request.method = std::string(first.substr(0, sp1));
  // For "POST /a?b=1 HTTP/1.1" the spaces are at 4 and 11, so the target is the 6 characters from
  // 5.
  request.target = std::string(first.substr(sp1 + 1, sp2 - sp1 - 1));
  while (lineEnd != std::string_view::npos && lineEnd < head.size()) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    std::string_view line =
        head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string value(line.substr(colon + 1));
    value.erase(0, value.find_first_not_of(' '));
    // Names are lowered so that lookups ignore case; if a name comes twice, the last value stays.
    request.headers[Lower(std::string(line.substr(0, colon)))] = value;
  }
  std::size_t length = 0;
  if (auto it = request.headers.find("content-length"); it != request.headers.end())
    length = std::stoul(it->second);
  const std::size_t bodyStart = headerEnd + 4;
  while (data.size() < bodyStart + length)
    if (!readMore()) return;
  request.body = data.substr(bodyStart, length);

  {
    // Recorded before the handler runs, so a test can see a request that is still unanswered. The
    // lock ends with this block, as the handler may block or ask the server for its requests.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }

  std::optional<Reply> reply = handler_(request);
  if (!reply) {
    // Hold the connection: wait for the client to hang up (or the server to stop).
    data.clear();
    while (readMore()) {
    }
    if (!stopping_) ++hungUp_;
    return;
  }
  // Status 0: the connection is closed without a word, as a crashed server closes it.
  if (reply->status == 0) return;
  std::string out = "HTTP/1.1 " + std::to_string(reply->status) + " " + Reason(reply->status) + "\r\n";
  if (!reply->contentType.empty()) out += "Content-Type: " + reply->contentType + "\r\n";
  out += "Content-Length: " + std::to_string(reply->body.size()) + "\r\nConnection: close\r\n\r\n";
  out += reply->body;
  std::string_view rest(out);
  while (!rest.empty()) {
    // Without MSG_NOSIGNAL, a client that has hung up would raise SIGPIPE and end the whole test
    // process. Send may also take only part of the data, hence the loop.
    const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::shutdown(fd, SHUT_WR);
}

// Splits before decoding, so an escaped "&" or "=" stays inside its field: "a=1&b&c=x%3Dy" gives a
// with "1", b with an empty value and c with "x=y".
std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> fields;
  // Without this an empty body would yield one field with an empty name.
  if (body.empty()) return fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t amp = body.find('&', start);
    std::string_view part = body.substr(start, amp == std::string_view::npos ? body.npos : amp - start);
    const auto eq = part.find('=');
    if (eq == std::string_view::npos)
      fields.emplace_back(Unescape(part), "");
    else
      fields.emplace_back(Unescape(part.substr(0, eq)), Unescape(part.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return fields;
}

int UnusedPort() {
  int port = 0;
  const int fd = BindLoopback(port);
  ::close(fd);
  return port;
}

}  // namespace testsupport
