#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Far above any reply the game expects (the largest are avatar pictures and the app list); a
// reply beyond it is a broken or hostile server and must not eat the device's memory.
constexpr std::size_t kMaxReplyBytes = 64u << 20;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address without its query: queries can carry hashes over shared secrets, which do not
// belong in a log that players may send in.
std::string ForLog(const std::string& url) {
  return url.substr(0, url.find('?'));
}

// "http://host:port/a/b.php?x" -> "/a/b.php".
std::string PathOf(const std::string& url) {
  std::string path = ForLog(url);
  const auto scheme = path.find("://");
  const auto slash = path.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? "/" : path.substr(slash);
}

bool IsPicture(const std::string& contentType) {
  std::string lower;
  for (char c : contentType.substr(0, 6))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "image/";
}

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  const char* method = "GET";
  std::string url;
  std::string postBody;
  std::string contentType = "application/x-www-form-urlencoded";
  bool picture = false;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  HttpClient::Callback done;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->response.body.size() + n > kMaxReplyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl end the transfer with a write error
  }
  t->response.body.append(data, n);
  return n;
}

void Complete(Transfer& t, CURLcode result) {
  HttpResponse& r = t.response;
  if (t.easy) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    char* type = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
  }
  if (result != CURLE_OK) {
    if (t.tooLarge)
      r.error = "reply larger than " + std::to_string(kMaxReplyBytes) + " bytes";
    else
      r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP " + std::to_string(r.status);
  } else if (t.picture && !IsPicture(r.contentType)) {
    r.error = "not a picture (content type \"" + r.contentType + "\")";
  } else {
    r.ok = true;
  }
}

}  // namespace

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
  std::deque<std::unique_ptr<Transfer>> waiting;  // beyond the limit, in the order they were made
  std::vector<std::unique_ptr<Transfer>> ended;   // ended outside Poll; delivered by the next one
  long connectMs = 10000;
  long totalMs = 30000;
  std::size_t maxOpen = 0;
  std::size_t mostOpen = 0;
  bool cancelled = false;
  Observer observer;
  World* events = nullptr;  // the world whose service this client is

  Impl() {
    InitCurlOnce();
    multi = curl_multi_init();
  }

  ~Impl() { Cancel(); }

  void Cancel() {
    cancelled = true;
    for (auto& [easy, transfer] : active)
      if (multi) curl_multi_remove_handle(multi, easy);
    active.clear();
    waiting.clear();
    ended.clear();
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
  }

  void Start(std::unique_ptr<Transfer> t) {
    if (cancelled) return;
    if (maxOpen > 0 && active.size() >= maxOpen) {
      waiting.push_back(std::move(t));
      return;
    }
    Open(std::move(t));
  }

  // Fills the slots that ended transfers left free.
  void StartWaiting() {
    while (!cancelled && !waiting.empty() && (maxOpen == 0 || active.size() < maxOpen)) {
      std::unique_ptr<Transfer> next = std::move(waiting.front());
      waiting.pop_front();
      Open(std::move(next));
    }
  }

  void Open(std::unique_ptr<Transfer> t) {
    t->easy = curl_easy_init();
    if (!t->easy || !multi) {
      Complete(*t, CURLE_FAILED_INIT);
      ended.push_back(std::move(t));
      return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // No SIGALRM-based timeouts: signals and a game's other threads do not mix.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever compression curl can undo
    curl_easy_setopt(e, CURLOPT_USERAGENT, "tellimoor");
    if (std::string_view(t->method) == "POST") {
      t->headers = curl_slist_append(t->headers, ("Content-Type: " + t->contentType).c_str());
      // curl would otherwise ask larger bodies for "100 Continue" and, with servers that never
      // send it, sit idle for a second before sending the body.
      t->headers = curl_slist_append(t->headers, "Expect:");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      Complete(*t, CURLE_FAILED_INIT);
      ended.push_back(std::move(t));
      return;
    }
    active.emplace(e, std::move(t));
    mostOpen = std::max(mostOpen, active.size());
    // Start connecting now rather than at the next frame; nothing is delivered here.
    int running = 0;
    curl_multi_perform(multi, &running);
  }

  void Poll() {
    // Every frame polls; nearly all of them have nothing under way, and curl's perform is not free.
    if (cancelled || (active.empty() && waiting.empty() && ended.empty())) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    std::vector<std::unique_ptr<Transfer>> finished;
    finished.swap(ended);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      auto it = active.find(m->easy_handle);
      if (it == active.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      active.erase(it);
      curl_multi_remove_handle(multi, t->easy);
      Complete(*t, m->data.result);
      finished.push_back(std::move(t));
    }
    StartWaiting();
    for (auto& t : finished) {
      if (cancelled) break;  // a callback destroyed the client
      if (!t->response.ok)
        Log::Warning(std::string("http: ") + t->method + " " + ForLog(t->url) +
                     " failed: " + t->response.error);
      Report(*t);
      if (cancelled) break;
      if (t->done) t->done(t->response);
    }
  }

  void Report(const Transfer& t) {
    if (!observer && !events) return;
    HttpExchange x{t.method,          ForLog(t.url), PathOf(t.url),
                   t.response.status, t.response.ok, t.response.error};
    if (observer) observer(x);
    if (events && !cancelled)
      events->Service<GameEvents>().Emit("http",
                                         {{"method", x.method}, {"path", x.path}, {"status", x.status}});
  }
};

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {}

HttpClient::HttpClient(World& world) : HttpClient() {
  impl_->events = &world;
  Attach(world);
}

HttpClient::~HttpClient() {
  // The Impl may outlive this object for the rest of a Poll that is running the callback which
  // destroyed us; Cancel makes that Poll stop delivering.
  impl_->Cancel();
}

void HttpClient::Post(const std::string& url, const HttpFields& fields, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->method = "POST";
  t->url = url;
  t->postBody = EncodeForm(fields);
  t->done = std::move(done);
  impl_->Start(std::move(t));
}

void HttpClient::PostBody(const std::string& url, const std::string& contentType, std::string body,
                          Callback done) {
  auto t = std::make_unique<Transfer>();
  t->method = "POST";
  t->url = url;
  // A header line ends at the first line break: a type carrying one would forge headers.
  t->contentType = contentType.substr(0, contentType.find_first_of("\r\n"));
  t->postBody = std::move(body);
  t->done = std::move(done);
  impl_->Start(std::move(t));
}

void HttpClient::Get(const std::string& url, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->url = url;
  t->done = std::move(done);
  impl_->Start(std::move(t));
}

void HttpClient::GetPicture(const std::string& url, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->url = url;
  t->picture = true;
  t->done = std::move(done);
  impl_->Start(std::move(t));
}

void HttpClient::Poll() {
  std::shared_ptr<Impl> keep = impl_;
  keep->Poll();
}

void HttpClient::Wait(std::chrono::milliseconds max) {
  if (impl_->cancelled || !impl_->ended.empty()) return;
  curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(max.count()), nullptr);
}

std::size_t HttpClient::InFlight() const {
  return impl_->active.size() + impl_->waiting.size() + impl_->ended.size();
}

std::size_t HttpClient::Open() const {
  return impl_->active.size();
}

std::size_t HttpClient::MostOpen() const {
  return impl_->mostOpen;
}

void HttpClient::SetMaxInFlight(std::size_t most) {
  impl_->maxOpen = most;
  impl_->StartWaiting();
}

std::size_t HttpClient::MaxInFlight() const {
  return impl_->maxOpen;
}

void HttpClient::SetObserver(Observer observer) {
  impl_->observer = std::move(observer);
}

void HttpClient::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
  impl_->connectMs = static_cast<long>(connect.count());
  impl_->totalMs = static_cast<long>(total.count());
}

void HttpClient::Attach(World& world) {
  std::weak_ptr<Impl> weak = impl_;
  world.AddPhaseHook(FramePhase::Input, [weak] {
    if (auto impl = weak.lock()) impl->Poll();
  });
}

std::string HttpClient::EncodeForm(const HttpFields& fields) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  auto encode = [&](const std::string& text) {
    for (unsigned char c : text) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '.' || c == '_' || c == '~';
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto& [name, value] = fields[i];
    if (i > 0) out += '&';
    encode(name);
    out += '=';
    encode(value);
  }
  return out;
}

}  // namespace engine
