#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

struct HttpResponse {
  long status = 0;          // HTTP status code; 0 when no reply arrived
  std::string body;         // raw bytes of the reply (a picture for GetPicture)
  std::string contentType;  // "image/png", "application/json; charset=utf-8", or empty
  std::string error;        // empty on success; the transfer's error, or "HTTP 404"
  bool ok = false;          // a complete reply with a 2xx status (and a picture for GetPicture)
};

// One request as it ended, for traces and logs: the method, the address without its query (which
// may carry a hash over a shared secret), the path alone, and the status (0: no reply came).
struct HttpExchange {
  std::string method;
  std::string url;
  std::string path;
  long status = 0;
  bool ok = false;
  std::string error;
};

// Ordered: the server reads some forms by position (the key code goes first).
using HttpFields = std::vector<std::pair<std::string, std::string>>;

// HTTP requests for game code, which has one thread. Requests run side by side without threads of
// their own: Poll advances every transfer without blocking and then calls the callbacks of those
// that ended, so a callback always runs on the thread that polls (the main thread, once per
// frame at the start of the frame when attached to the world) and never inside Post or Get.
//
// At most MaxInFlight transfers are open at a time (a setting; 0 lifts the limit); requests started
// beyond it wait, in the order they were made, for a transfer to end. Nothing here ever waits on
// the network: a frame only moves what is ready.
//
// Every request ends in exactly one callback, success or not, unless the client is destroyed
// first: destruction drops all transfers without calling anything, so a callback never runs after
// its owner (a scene object's component, typically) is gone. A failed request also writes one log
// line. Redirects are followed; only http and https addresses are fetched.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  // A client that polls itself at the start of each frame of `world`; this is what
  // world.Service<HttpClient>() creates.
  explicit HttpClient(World& world);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A form POST, fields url-encoded in the given order (application/x-www-form-urlencoded).
  void Post(const std::string& url, const HttpFields& fields, Callback done);
  // A POST of `body` as it is, under the given content type ("application/x-ndjson").
  void PostBody(const std::string& url, const std::string& contentType, std::string body, Callback done);
  void Get(const std::string& url, Callback done);
  // A GET that only counts as ok when the reply is a picture (an "image/..." content type), so a
  // server's error page is never handed to the image decoder.
  void GetPicture(const std::string& url, Callback done);

  // Advances all transfers and delivers the callbacks of those that ended. A callback may start
  // new requests, or destroy this client (the remaining callbacks are then dropped).
  void Poll();
  // Blocks up to `max` until some transfer has data to move; for tools and tests that have no
  // frame loop. Call Poll afterwards.
  void Wait(std::chrono::milliseconds max);
  // Requests started and not yet delivered (open transfers, waiting ones and ended ones).
  std::size_t InFlight() const;
  // Transfers open on the network now; never more than the limit.
  std::size_t Open() const;
  // The most transfers open at once since the client was made.
  std::size_t MostOpen() const;

  // 0: no limit. Lowering it closes nothing; new transfers start as the open ones end.
  void SetMaxInFlight(std::size_t most);
  std::size_t MaxInFlight() const;

  // Told of every request as it is delivered, just before its callback. The client made by
  // world.Service<HttpClient>() also reports each one as the world's game event "http" with its
  // method, path and status.
  using Observer = std::function<void(const HttpExchange&)>;
  void SetObserver(Observer observer);

  // Limits for requests started from now on: time to establish the connection, and for the whole
  // request (connection, sending, waiting and receiving). Default 10 s and 30 s.
  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

  // Adds a start-of-frame hook to `world` that calls Poll. The hook holds the client weakly:
  // destroying the client first is fine.
  void Attach(World& world);

  // "a=1&b=x%20y": every byte but letters, digits and -._~ percent-encoded (spaces as %20, which
  // every form decoder reads, unlike "+" outside forms).
  static std::string EncodeForm(const HttpFields& fields);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
