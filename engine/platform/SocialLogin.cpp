/*
 * Runs a login against the account service and keeps the resulting session both in memory and in a
 * JSON file in the data directory. LogInWithReadPermissions only stores a callback; Submit posts
 * the name and password, and the reply either leaves the login waiting or fills the session, saves
 * it and calls that callback. Code that uses the session calls Load first, since the data
 * directory may have moved. An empty token means logged out.
 */
#include "engine/platform/SocialLogin.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

constexpr const char* kSessionFile = "social-session.json";

// The reason a refused login's reply gives: the server's error text when it sent one.
std::string Reason(const HttpResponse& r) {
  if (r.status == 0) return r.error.empty() ? "no connection to the account service" : r.error;
  // The service says why in one line: "error: wrong password".
  if (r.body.rfind("error: ", 0) == 0 && r.body.size() < 200) {
    // Seven is the length of "error: ", so "error: wrong password\n" becomes "wrong password"
    // after the trim. A body of 200 bytes or more, or one with nothing behind the prefix, falls
    // through to r.error.
    std::string why = r.body.substr(7);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
    if (!why.empty()) return why;
  }
  return r.error.empty() ? "the account service refused the login" : r.error;
}

}  // namespace

SocialLogin& SocialLogin::Get() {
  static SocialLogin login;
  return login;
}

void SocialLogin::SetServer(std::string baseUrl) {
  if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl += '/';
  server_ = std::move(baseUrl);
}

// Reads the file once per folder: while the data directory stays the same, the session in memory
// counts and the file is not looked at again.
void SocialLogin::Load() {
  // The session belongs to the data directory it was saved in (tests move it between runs).
  const std::string folder = DataDirectory::Path().string();
  if (folder == folder_) return;
  folder_ = folder;
  userId_.clear();
  token_.clear();
  auto text = ReadFile(DataDirectory::File(kSessionFile));
  if (!text) return;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  // is_object must come first, because value() throws on anything else, including the discarded
  // value a failed parse returns. The null default makes a missing key fail is_string just as a
  // wrong type does.
  if (!j.is_object() || !j.value("userId", nlohmann::json()).is_string() ||
      !j.value("accessToken", nlohmann::json()).is_string()) {
    Log::Warning("social login: the saved session is damaged; logged out");
    SetAsideDamagedFile(DataDirectory::File(kSessionFile));
    return;
  }
  userId_ = j["userId"].get<std::string>();
  token_ = j["accessToken"].get<std::string>();
}

// Mirrors the session to disk; with an empty token that means deleting the file, so a logout also
// holds after a restart.
bool SocialLogin::Save() {
  const auto file = DataDirectory::File(kSessionFile);
  if (token_.empty()) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return true;
  }
  const std::string text = nlohmann::json{{"userId", userId_}, {"accessToken", token_}}.dump();
  std::string error;
  if (!AtomicWriteFile(file, text, &error)) {
    Log::Warning("social login: cannot keep the session: " + error);
    return false;
  }
  // The token lets anyone holding it act as the player: only the player's own account reads it.
  ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
  return true;
}

bool SocialLogin::IsLoggedIn() {
  Load();
  return !token_.empty();
}

std::string SocialLogin::UserId() {
  Load();
  return userId_;
}

void SocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions, AuthCallback done) {
  if (pending_) Cancel();
  permissions_ = std::move(permissions);
  pending_ = std::move(done);
}

void SocialLogin::Submit(HttpClient& http, const std::string& name, const std::string& password,
                         Refused refused) {
  if (!pending_) return;
  std::string scope;
  for (const std::string& p : permissions_) scope += (scope.empty() ? "" : ",") + p;
  http.Post(server_ + "social/login",
            {{"name", name}, {"password", password}, {"format", "json"}, {"scope", scope}},
            [this, refused](const HttpResponse& r) {
              if (!pending_) return;  // cancelled meanwhile
              auto j = r.ok ? nlohmann::json::parse(r.body, nullptr, false) : nlohmann::json();
              // A failed request leaves `j` null, so it ends in the same branch as a malformed
              // answer; `pending_` stays set there for another try.
              const bool good = j.is_object() && j.value("id", nlohmann::json()).is_string() &&
                                j.value("access_token", nlohmann::json()).is_string();
              if (!good) {
                const std::string reason =
                    r.ok ? "the account service sent an answer it should not" : Reason(r);
                Log::Warning("social login: refused: " + reason);
                if (refused) refused(reason);
                return;
              }
              // Brings folder_ up to date before the new session is stored. Otherwise the next
              // Load could notice a changed folder and wipe it.
              Load();
              userId_ = j["id"].get<std::string>();
              token_ = j["access_token"].get<std::string>();
              Save();
              // Emptied before the call, so the callback sees no login pending and may start a new
              // one.
              AuthCallback done = std::move(pending_);
              pending_ = nullptr;
              SocialAuthResult result;
              result.isLoggedIn = true;
              result.userId = userId_;
              done(result);
            });
}

void SocialLogin::Cancel() {
  if (!pending_) return;
  AuthCallback done = std::move(pending_);
  pending_ = nullptr;
  SocialAuthResult result;
  result.cancelled = true;
  done(result);
}

void SocialLogin::LogOut() {
  Load();
  userId_.clear();
  token_.clear();
  Save();
}

void SocialLogin::Graph(HttpClient& http, const std::string& query, GraphCallback done) {
  Load();
  // "/me?fields=id" becomes "<server>social/me?fields=id&access_token=...", while plain "/me" gets
  // "?access_token=...".
  std::string url = server_ + "social" + query;
  if (!token_.empty())
    url += (query.find('?') == std::string::npos ? "?" : "&") + std::string("access_token=") + token_;
  http.Get(url, std::move(done));
}

}  // namespace engine
