/*
 * Drives the HTTP layer over real loopback connections, with no game server or database behind it.
 * Each test builds its own Layer, which wires a router, a log and a limiter into a server on a
 * free port, and talks to it through a TestClient. Handlers run on the server's threads, so the
 * tests about shutdown and late answers use promises to fix the order of events. Stopping takes
 * two steps in this order: Stop, then Wait.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/http/HttpServer.h"
#include "server/http/RateLimiter.h"
#include "server/http/RequestLog.h"
#include "server/http/Router.h"
#include "tests/server/TestClient.h"
#include "tests/support/TestSupport.h"

using namespace server;

namespace {

// A bare HTTP layer with a few handlers, one of them slow, to watch connections and shutdown.
struct Layer {
  // The one rate serves as both refill rate and burst, and 0 switches limiting off, which the test
  // sending twenty quick requests relies on.
  explicit Layer(double rate = 0, std::size_t maxBody = 1 << 20)
      : log(logDir.Path().string() + "/requests.jsonl"), limiter(rate, rate) {
    router.Add("GET", "/hello", [](const HttpRequest& r) { return HttpReply::Text("hello " + r.query); });
    router.Add("POST", "/echo", [](const HttpRequest& r) { return HttpReply::Text(r.body); });
    router.Add("GET", "/slow", [this](const HttpRequest&) {
      // A promise can be set just once, so each Layer can serve this path a single time; a second
      // request would throw here.
      entered.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return HttpReply::Text("done");
    });
    router.Add("GET", "/throws", [](const HttpRequest&) -> HttpReply { throw std::runtime_error("boom"); });
    HttpLimits limits;
    limits.maxBodyBytes = maxBody;
    http = std::make_unique<HttpServer>(router, log, limiter, limits, 3);
    http->Listen("127.0.0.1:0");
    http->Start();
  }
  // Tests that stopped the server themselves come through here again, so Stop and Wait must both
  // bear being called twice.
  ~Layer() {
    http->Stop(std::chrono::milliseconds(2000));
    http->Wait();
  }
  // Declaration order matters: the folder must exist before the log opens a file in it, and the
  // server comes last so that it is destroyed before the router, log and limiter it was given.
  testsupport::TempDir logDir;
  RequestLog log;
  RateLimiter limiter;
  Router router;
  std::promise<void> entered;
  std::unique_ptr<HttpServer> http;
};

}  // namespace

TEST(HttpLayer, KeepsOneConnectionForManyRequestsAndAnswersUnknownPaths) {
  Layer layer;
  TestClient client(layer.http->Port());
  for (int i = 0; i < 20; ++i) {
    auto reply = client.Get("/hello?n=" + std::to_string(i));
    ASSERT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.body, "hello n=" + std::to_string(i));
  }
  EXPECT_EQ(client.Connections(), 1);
  EXPECT_EQ(client.Get("/nothing").status, 404u);
  EXPECT_EQ(client.Post("/hello", "x").status, 405u);
  EXPECT_EQ(client.Get("/throws").status, 500u);
  EXPECT_EQ(client.Connections(), 1);
}

TEST(HttpLayer, RefusesOversizedBodiesAndHeadersAndGarbage) {
  Layer layer(0, 1 << 20);
  TestClient client(layer.http->Port());
  std::string big(10 << 20, 'a');
  EXPECT_EQ(client.Post("/echo", big).status, 413u);
  EXPECT_EQ(client.Post("/echo", std::string(1000, 'b')).body, std::string(1000, 'b'));
  EXPECT_EQ(client.Raw("GET /hello HTTP/1.1\r\nX-Long: " + std::string(64 << 10, 'h') + "\r\n\r\n").status,
            431u);
  EXPECT_EQ(client.Raw("NOT HTTP AT ALL\r\n\r\n").status, 400u);
  EXPECT_EQ(client.Raw("POST /echo HTTP/1.1\r\nContent-Length: zz\r\n\r\n").status, 400u);
  EXPECT_EQ(client.Get("/hello").status, 200u);
}

TEST(HttpLayer, LimitsRequestsPerAddress) {
  Layer layer(2);  // two a second, two at once
  TestClient client(layer.http->Port());
  int refused = 0;
  for (int i = 0; i < 10; ++i) refused += client.Get("/hello").status == 429u;
  // Sent in an instant, two of the ten requests pass and eight are refused. The lower bound lets
  // three more pass on a slow run, which at two a second takes about 1.5 seconds.
  EXPECT_GE(refused, 5);
  EXPECT_LE(refused, 8);
}

TEST(HttpLayer, GracefulStopAnswersTheRequestInFlightAndClosesIdleConnections) {
  Layer layer;
  TestClient idle(layer.http->Port());
  ASSERT_EQ(idle.Get("/hello").status, 200u);
  auto slow = std::async(std::launch::async, [&] { return TestClient(layer.http->Port()).Get("/slow"); });
  // Waiting until the handler is entered puts Stop inside its 300 ms sleep; stopping sooner could
  // shut the server before the request arrived.
  layer.entered.get_future().wait();
  layer.http->Stop(std::chrono::milliseconds(5000));
  auto reply = slow.get();
  EXPECT_EQ(reply.status, 200u);
  EXPECT_EQ(reply.body, "done");
  EXPECT_FALSE(reply.keepAlive);
  layer.http->Wait();
  // The idle keep-alive connection was closed: the next request gets no answer.
  EXPECT_EQ(idle.Get("/hello").status, 0u);
}

TEST(HttpLayer, WritesOneJsonLinePerRequestWithoutTheQuery) {
  testsupport::TempDir dir;
  {
    Layer layer;
    TestClient client(layer.http->Port());
    client.Get("/hello?hash=secret");
    client.Get("/nothing");
    layer.http->Stop(std::chrono::milliseconds(1000));
    layer.http->Wait();
    // Flushed after the server has finished, so that both lines are in the file before it is read.
    layer.log.Flush();
    std::string text = testsupport::ReadAll(layer.logDir.Path() / "requests.jsonl");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_NE(text.find("\"path\":\"/hello\""), std::string::npos);
    EXPECT_NE(text.find("\"status\":404"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
  }
}

TEST(HttpLayer, AnswersLaterFromAnotherThreadAndOnlyOnce) {
  Layer layer;
  std::vector<std::thread> answerers;
  std::mutex answerersMutex;
  // Answers after the handler returned, from a thread of its own (as a write does after its commit).
  layer.router.AddAsync("POST", "/later", [&](const HttpRequest& r, const Router::Respond& respond) {
    std::lock_guard lock(answerersMutex);
    answerers.emplace_back([respond, body = r.body] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      respond(HttpReply::Text("later " + body));
    });
  });
  // Hands the answer on, then throws: the client gets one answer, the 500, and the late one is dropped.
  std::promise<void> clientAnswered;
  std::thread late;
  layer.router.AddAsync("GET", "/handed-on", [&](const HttpRequest&, const Router::Respond& respond) {
    // The thread holds its answer back until the test has the 500 in hand, so the late answer is
    // certain to come second. The future can be taken just once, so this path serves a single
    // request.
    late = std::thread([respond, answered = clientAnswered.get_future()] {
      answered.wait();
      respond(HttpReply::Text("handed on"));
    });
    throw std::runtime_error("after handing on");
  });
  TestClient client(layer.http->Port());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(client.Post("/later", std::to_string(i)).body, "later " + std::to_string(i));
  auto reply = client.Get("/handed-on");
  EXPECT_EQ(reply.status, 500u);
  clientAnswered.set_value();
  late.join();
  // The late answer went nowhere; the connection keeps serving requests in order.
  EXPECT_EQ(client.Get("/hello?after").body, "hello after");
  EXPECT_EQ(client.Post("/later", "x").body, "later x");
  EXPECT_EQ(client.Connections(), 1);
  // The answering threads never take this mutex, so joining them while holding it cannot deadlock.
  std::lock_guard lock(answerersMutex);
  for (auto& t : answerers) t.join();
}
