/*
 * Runs HttpClient against a server on the loopback address and checks what is sent, what comes
 * back, and when callbacks run. Requests are only handed over by Post, Get and GetPicture; their
 * callbacks run later, inside Poll, on the thread that calls it. Pump alternates Wait and Poll
 * until a test's condition holds, while a client that belongs or is attached to a World is polled
 * as the world steps. The server's handlers run beside the test's thread and hold requests open by
 * waiting or by giving no reply, which makes overlap, timeouts and cancelling visible. Failures
 * are counted in the shared log, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"
#include "tests/engine/platform/LoopbackHttpServer.h"

using engine::HttpClient;
using engine::HttpFields;
using engine::HttpResponse;
using engine::Log;
using testsupport::LoopbackHttpServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;
using namespace std::chrono_literals;

namespace {

// Drives the client the way a frame loop does, until `done` holds or `max` passes.
bool Pump(HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds max = 10s) {
  // The condition is asked before the deadline, so one that already holds succeeds without any
  // waiting. The steady clock is not moved when the system time is set.
  const auto deadline = std::chrono::steady_clock::now() + max;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    client.Wait(10ms);
    client.Poll();
  }
  return true;
}

LoopbackHttpServer::Handler Answer(Reply reply) {
  // The reply is captured by value, because the handler is kept by the server and outlives this
  // call.
  return [reply](const ReceivedRequest&) { return std::optional<Reply>(reply); };
}

LoopbackHttpServer::Handler NeverAnswer() {
  // An empty optional makes the server hold the connection without answering, until the client
  // hangs up.
  return [](const ReceivedRequest&) { return std::optional<Reply>(); };
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
};

TEST_F(HttpClientTest, PostSendsFieldsInOrderUrlEncoded) {
  LoopbackHttpServer server(Answer({200, "application/json", R"({"result":"OK"})"}));
  const HttpFields fields = {
      {"keycode", "Y29tLnRlbGxpbW9vcg"},      {"name", "Anna Maria & Co = 1"},
      {"city", "Z\xC3\xBCrich \xE2\x9C\x93"}, {"empty", ""},
      {"literal", "a+b%20c/d?e#f"},           {"a key", "last"},
  };
  HttpClient client;
  std::optional<HttpResponse> got;
  client.Post(server.Url("/Tellimoor2020/CreateUser.php"), fields, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(Pump(client, [&] { return got.has_value(); }));

  ASSERT_EQ(server.RequestCount(), 1u);
  ReceivedRequest req = server.Requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.target, "/Tellimoor2020/CreateUser.php");
  EXPECT_EQ(req.headers["content-type"], "application/x-www-form-urlencoded");
  // A space becomes %20 and not "+", so a real plus has to be sent as %2B. The percent sign is
  // escaped too: the text "%20" travels as "%2520" and is not mistaken for a space. An empty value
  // keeps its "=", and keys are escaped like values. "a key" stays last, which it would not if the
  // fields were sorted.
  EXPECT_EQ(req.body,
            "keycode=Y29tLnRlbGxpbW9vcg&name=Anna%20Maria%20%26%20Co%20%3D%201"
            "&city=Z%C3%BCrich%20%E2%9C%93&empty=&literal=a%2Bb%2520c%2Fd%3Fe%23f&a%20key=last");
  EXPECT_EQ(testsupport::DecodeForm(req.body), fields);

  EXPECT_TRUE(got->ok);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, R"({"result":"OK"})");
  EXPECT_EQ(got->contentType, "application/json");
  EXPECT_EQ(got->error, "");
  EXPECT_EQ(Log::Count("http: "), 0u);
}

TEST_F(HttpClientTest, PostWithoutFieldsSendsAnEmptyForm) {
  LoopbackHttpServer server(Answer({200, "text/plain", "5011"}));
  HttpClient client;
  std::optional<HttpResponse> got;
  client.Post(server.Url("/p"), {}, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(Pump(client, [&] { return got.has_value(); }));
  EXPECT_EQ(server.Requests()[0].method, "POST");
  EXPECT_EQ(server.Requests()[0].body, "");
  EXPECT_EQ(got->body, "5011");
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsidePollOnThePollingThread) {
  // The pause makes it unlikely that the reply is already there when the polling below stops.
  LoopbackHttpServer server([](const ReceivedRequest&) {
    std::this_thread::sleep_for(20ms);
    return std::optional<Reply>(Reply{200, "text/plain", "hello"});
  });
  HttpClient client;
  bool insidePoll = false;
  int calls = 0;
  bool calledInsidePoll = false;
  std::thread::id callbackThread;
  client.Get(server.Url("/x"), [&](const HttpResponse& r) {
    ++calls;
    calledInsidePoll = insidePoll;
    callbackThread = std::this_thread::get_id();
    EXPECT_TRUE(r.ok);
  });
  EXPECT_EQ(calls, 0) << "never from inside Get";

  // Poll only until the request is out; then leave the client alone while the reply comes in.
  ASSERT_TRUE(server.WaitFor(
      [&] {
        client.Poll();
        return server.RequestCount() == 1;
      },
      10s));
  // Far longer than the server's 20 ms, so the reply has had ample time to arrive. The request
  // still counts as in flight, because it ends only when Poll delivers it.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(calls, 0) << "no reply may be delivered without Poll";
  EXPECT_EQ(client.InFlight(), 1u);

  ASSERT_TRUE(Pump(client, [&] {
    // The flag is up only while this Poll runs, which lets the callback record where it was called
    // from.
    insidePoll = true;
    client.Poll();
    insidePoll = false;
    return calls > 0;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(calledInsidePoll);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, SeveralRequestsAreInFlightAtOnce) {
  // The server answers none until all three have arrived: a client that sent them one after
  // another would get the 503 given up after a few seconds.
  constexpr std::size_t kRequests = 3;
  // The handler needs the server it is passed to, which does not exist yet when the lambda is
  // written. The pointer is set right after construction and before the first request, so no
  // handler sees it null.
  LoopbackHttpServer* self = nullptr;
  LoopbackHttpServer server([&](const ReceivedRequest& req) {
    // The count includes the request being handled, so the third arrival releases all three
    // handlers.
    const bool all = self->WaitFor([&] { return self->RequestCount() >= kRequests; }, 5s);
    if (!all) return std::optional<Reply>(Reply{503, "text/plain", "alone"});
    return std::optional<Reply>(Reply{200, "text/plain", "echo " + req.body});
  });
  self = &server;

  HttpClient client;
  std::vector<std::string> bodies(kRequests);
  std::size_t done = 0;
  // The index is captured by value, because the callbacks run in Pump after the loop has ended.
  // They may finish in any order, so each fills its own slot.
  for (std::size_t i = 0; i < kRequests; ++i)
    client.Post(server.Url("/push"), {{"id", std::to_string(i)}}, [&, i](const HttpResponse& r) {
      EXPECT_TRUE(r.ok) << r.error;
      bodies[i] = r.body;
      ++done;
    });
  // Requests count from the moment they are handed over, before any Poll.
  EXPECT_EQ(client.InFlight(), kRequests);
  ASSERT_TRUE(Pump(
      client, [&] { return done == kRequests; }, 15s));
  for (std::size_t i = 0; i < kRequests; ++i) EXPECT_EQ(bodies[i], "echo id=" + std::to_string(i));
}

TEST_F(HttpClientTest, TheLimitKeepsTheRestWaitingInOrderAndEveryOneEnds) {
  // The server holds each request a moment, so the open ones overlap while the rest wait.
  std::atomic<int> open{0}, most{0};
  LoopbackHttpServer server([&](const ReceivedRequest& req) {
    const int now = ++open;
    // Raises the peak to this handler's count unless another thread has stored a higher one. A
    // failed exchange reloads seen, so the loop either tries again or stops: with a peak of 1 and
    // a count of 2 it stores 2, and if another thread stores 2 first it ends.
    for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(50ms);
    --open;
    return std::optional<Reply>(Reply{200, "text/plain", req.target});
  });
  HttpClient client;
  // Set before the first request, so that the limit already applies while the six are handed over.
  client.SetMaxInFlight(2);
  std::vector<std::string> delivered;
  std::vector<std::string> observed;
  client.SetObserver(
      [&](const engine::HttpExchange& x) { observed.push_back(x.path + " " + std::to_string(x.status)); });
  for (int i = 0; i < 6; ++i)
    client.Get(server.Url("/r" + std::to_string(i) + "?secret=1"), [&](const HttpResponse& r) {
      delivered.push_back(r.body);
      // Checked in every callback, since a finished request makes room for a waiting one and this
      // is where the limit could be overstepped.
      EXPECT_LE(client.Open(), 2u);
    });
  // Open counts the requests that have been started, InFlight the waiting ones as well: 2 open and
  // 4 waiting make 6.
  EXPECT_EQ(client.Open(), 2u);
  EXPECT_EQ(client.InFlight(), 6u);
  ASSERT_TRUE(Pump(client, [&] { return delivered.size() == 6; }));
  EXPECT_EQ(client.MostOpen(), 2u);
  // The client's own peak must be exactly 2. The server's may be lower, as its handlers need not
  // overlap even when the connections do.
  EXPECT_LE(most.load(), 2);
  EXPECT_EQ(client.InFlight(), 0u);
  // Waiting requests start in the order they were made. Two are open at a time, so two that start
  // at almost the same moment may reach the server either way round; none overtakes one made two
  // places before it.
  ASSERT_EQ(server.RequestCount(), 6u);
  // Looks up the place at which each request arrived; the first three characters, such as "/r4",
  // leave out the query. A place of -1 means it never came. Request 3 may arrive at place 2, 3 or
  // 4, but not at 1 or 5.
  for (int i = 0; i < 6; ++i) {
    int at = -1;
    for (int k = 0; k < 6; ++k)
      if (server.Requests()[static_cast<std::size_t>(k)].target.substr(0, 3) == "/r" + std::to_string(i))
        at = k;
    EXPECT_GE(at, 0) << i;
    EXPECT_LE(std::abs(at - i), 1) << "request " << i << " arrived " << at;
  }
  // The observer hears of each one, by path alone: the query never leaves the client's log.
  ASSERT_EQ(observed.size(), 6u);
  for (const std::string& o : observed) {
    EXPECT_EQ(o.find('?'), std::string::npos) << o;
    EXPECT_NE(o.find(" 200"), std::string::npos) << o;
  }
}

TEST_F(HttpClientTest, TheWorldsClientReportsEveryRequestAsAnHttpEvent) {
  LoopbackHttpServer server(Answer({404, "text/plain", "no"}));
  engine::World world;
  std::vector<nlohmann::json> events;
  world.Service<engine::GameEvents>().AddListener([&](std::string_view type, const nlohmann::json& f) {
    if (type == "http") events.push_back(f);
  });
  HttpClient& client = world.Service<HttpClient>();
  bool done = false;
  client.Post(server.Url("/Tellimoor2020/CreateUser.php"), {{"a", "1"}},
              [&](const HttpResponse&) { done = true; });
  // Nothing here calls Poll; stepping the world has to deliver the reply. The count of 500 rounds
  // with waits of 10 ms ends the loop after about 5 seconds if no reply comes.
  for (int k = 0; k < 500 && !done; ++k) {
    client.Wait(10ms);
    world.Step(1.0f / 60);
  }
  ASSERT_TRUE(done);
  ASSERT_EQ(events.size(), 1u);
  // The comparison is exact, so a further member, such as the body, would fail it. The 404 shows
  // that failed requests are reported too.
  EXPECT_EQ(events[0],
            (nlohmann::json{{"method", "POST"}, {"path", "/Tellimoor2020/CreateUser.php"}, {"status", 404}}));
}

TEST_F(HttpClientTest, GetAndPictureDownloads) {
  // The length is given because the data contains zero bytes, at which a C string would end. A
  // body cut short at the first of them would not match below.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00", 18);
  LoopbackHttpServer server([&](const ReceivedRequest& req) {
    // rfind with position 0 tests only the beginning, because the target still carries its query.
    if (req.target.rfind("/avatar.png", 0) == 0) return std::optional<Reply>(Reply{200, "image/png", png});
    if (req.target == "/page") return std::optional<Reply>(Reply{200, "text/html", "<html>login</html>"});
    return std::optional<Reply>(Reply{200, "application/json", "[1,2]"});
  });
  HttpClient client;
  std::optional<HttpResponse> text, picture, notPicture, pictureNoType;
  client.Get(server.Url("/applist.json?v=3"), [&](const HttpResponse& r) { text = r; });
  client.GetPicture(server.Url("/avatar.png?size=128"), [&](const HttpResponse& r) { picture = r; });
  client.GetPicture(server.Url("/page"), [&](const HttpResponse& r) { notPicture = r; });
  ASSERT_TRUE(Pump(client, [&] { return text && picture && notPicture; }));

  EXPECT_TRUE(text->ok);
  EXPECT_EQ(text->body, "[1,2]");
  bool sawQuery = false;
  // The three requests may arrive in any order, so the query is searched for and not expected at a
  // fixed place.
  for (const auto& req : server.Requests()) {
    EXPECT_EQ(req.method, "GET");
    sawQuery |= req.target == "/applist.json?v=3";
  }
  EXPECT_TRUE(sawQuery);

  EXPECT_TRUE(picture->ok) << picture->error;
  EXPECT_EQ(picture->body, png);
  EXPECT_EQ(picture->contentType, "image/png");

  // The transfer itself succeeded, so the status stays 200, but GetPicture turns a web page into a
  // failure. It is the only one of the three requests that is logged.
  EXPECT_FALSE(notPicture->ok);
  EXPECT_EQ(notPicture->status, 200);
  EXPECT_NE(notPicture->error.find("not a picture"), std::string::npos) << notPicture->error;
  EXPECT_EQ(Log::Count("http: GET"), 1u);
}

TEST_F(HttpClientTest, HttpErrorStatusIsAFailureThatKeepsTheBody) {
  for (int status : {404, 500}) {
    SCOPED_TRACE(status);
    // The fixture clears the log once per test, but each status counts its own lines.
    Log::Clear();
    LoopbackHttpServer server(Answer({status, "text/plain", "gone"}));
    HttpClient client;
    std::optional<HttpResponse> got;
    client.Post(server.Url("/x.php?secret=abc"), {{"a", "1"}}, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(Pump(client, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->status, status);
    // An answer with an error status still brings its status and body to the callback; only ok and
    // the error text mark it as failed.
    EXPECT_EQ(got->error, "HTTP " + std::to_string(status));
    EXPECT_EQ(got->body, "gone");
    ASSERT_EQ(Log::Count("http: POST"), 1u);
    EXPECT_TRUE(Log::Contains("/x.php failed: HTTP " + std::to_string(status)));
    EXPECT_FALSE(Log::Contains("secret")) << "queries stay out of the log";
  }
}

TEST_F(HttpClientTest, RefusedConnectionGivesAClearError) {
  HttpClient client;
  std::optional<HttpResponse> got;
  // Nothing listens on this port, so the connection is refused quickly and the test need not wait
  // for a timeout.
  client.Get("http://127.0.0.1:" + std::to_string(testsupport::UnusedPort()) + "/x",
             [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(Pump(client, [&] { return got.has_value(); }));
  EXPECT_FALSE(got->ok);
  // Status 0 says that no HTTP answer came at all, in contrast to a 404 or 500.
  EXPECT_EQ(got->status, 0);
  // The first letter is left out so that the text matches with either a capital or a small one.
  EXPECT_NE(got->error.find("onnect"), std::string::npos) << got->error;
  EXPECT_EQ(Log::Count("http: GET"), 1u);
}

TEST_F(HttpClientTest, AddressesOtherThanHttpAreRefused) {
  HttpClient client;
  const std::vector<std::string> urls = {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x",
                                         "not an address"};
  std::size_t done = 0;
  // Refused addresses are reported through the callback like other failures, so the caller has one
  // path for all of them. The url is copied because the callback outlives the loop variable's
  // turn.
  for (const auto& url : urls)
    client.Get(url, [&, url](const HttpResponse& r) {
      EXPECT_FALSE(r.ok) << url;
      EXPECT_FALSE(r.error.empty()) << url;
      // Only addresses with a scheme must be refused for their protocol; the last one has none, so
      // any error text will do.
      if (url.find("://") != std::string::npos) {
        EXPECT_NE(r.error.find("rotocol"), std::string::npos) << r.error;
      }
      ++done;
    });
  ASSERT_TRUE(Pump(client, [&] { return done == urls.size(); }));
  EXPECT_EQ(Log::Count("http: GET"), urls.size());
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  LoopbackHttpServer server(NeverAnswer());
  HttpClient client;
  // Both limits lie well below Pump's 10 seconds, so the wait must be ended by the client and not
  // by the test.
  client.SetTimeouts(2s, 300ms);
  std::optional<HttpResponse> got;
  client.Post(server.Url("/slow"), {{"a", "b"}}, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(Pump(client, [&] { return got.has_value(); }));
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(got->status, 0);
  EXPECT_NE(got->error.find("timed out"), std::string::npos) << got->error;
  EXPECT_EQ(Log::Count("http: POST"), 1u);
  // The server notices the closed connection on its own thread a little later, so this is waited
  // for and not read at once.
  EXPECT_TRUE(server.WaitFor([&] { return server.HungUpByClient() == 1; }, 5s))
      << "the timed-out connection is closed";
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWithoutCallbacks) {
  LoopbackHttpServer server(NeverAnswer());
  // Declared outside the block, so it is still there to be read after the client has gone.
  int calls = 0;
  {
    HttpClient client;
    client.Get(server.Url("/a"), [&](const HttpResponse&) { ++calls; });
    client.Post(server.Url("/b"), {{"x", "1"}}, [&](const HttpResponse&) { ++calls; });
    // Both requests must have reached the server before the client is destroyed; otherwise there
    // would not be two connections for it to see closed.
    ASSERT_TRUE(Pump(client, [&] { return server.RequestCount() == 2; }));
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(server.WaitFor([&] { return server.HungUpByClient() == 2; }, 5s)) << "connections are closed";
  EXPECT_EQ(Log::Count("http: "), 0u) << "cancelled requests are not failures";
}

TEST_F(HttpClientTest, CallbackMayDestroyTheClient) {
  // Both replies are held back until both requests have arrived, so they end in the same Poll;
  // the first callback destroys the client, and the second must then not run.
  LoopbackHttpServer* self = nullptr;
  LoopbackHttpServer server([&](const ReceivedRequest&) {
    self->WaitFor([&] { return self->RequestCount() >= 2; }, 5s);
    return std::optional<Reply>(Reply{200, "text/plain", "ok"});
  });
  self = &server;
  auto client = std::make_unique<HttpClient>();
  int calls = 0;
  // Destroys the client from within its own Poll. Once the callback returns, Poll must neither
  // touch the client's members nor run another callback.
  auto destroy = [&](const HttpResponse&) {
    ++calls;
    client.reset();
  };
  client->Get(server.Url("/1"), destroy);
  client->Get(server.Url("/2"), destroy);
  ASSERT_TRUE(Pump(*client, [&] { return server.RequestCount() == 2; }));
  // Gives both replies time to arrive, so that the next Poll finds two finished requests.
  std::this_thread::sleep_for(200ms);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The pointer is tested before each round, because the Poll of the last one may have emptied it.
  while (client && std::chrono::steady_clock::now() < deadline) {
    client->Wait(10ms);
    client->Poll();
  }
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, AttachedClientDeliversDuringTheFrame) {
  LoopbackHttpServer server(Answer({200, "text/plain", "frame"}));
  engine::World world;
  int calls = 0;
  uint64_t frameOfDelivery = 0;
  {
    HttpClient client(world);
    client.Get(server.Url("/f"), [&](const HttpResponse& r) {
      EXPECT_EQ(r.body, "frame");
      ++calls;
      frameOfDelivery = world.GetTime().frameCount;
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The client was given the world, so a step delivers the reply without a call to Poll. A frame
    // count above 0 in the callback shows that a frame had begun by then.
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
      client.Wait(10ms);
      world.Step(1.0f / 60);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_GT(frameOfDelivery, 0u);
  }
  world.Step(1.0f / 60);  // the hook outlives the client harmlessly

  // The world's own client, polled by the world.
  HttpClient& shared = world.Service<HttpClient>();
  std::optional<HttpResponse> got;
  shared.Get(server.Url("/s"), [&](const HttpResponse& r) { got = r; });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!got && std::chrono::steady_clock::now() < deadline) {
    shared.Wait(10ms);
    world.Step(1.0f / 60);
  }
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->ok);
}

}  // namespace
