/*
 * Sends level results to the score server and reads them back, through GET requests that carry a
 * hash made with the shared secret. Each request is dropped without network or secret, and
 * otherwise rebuilds the addresses before use. Replies arrive in callbacks that fill the service's
 * fields or, when the server holds the better score, write it to GameData. When the device holds
 * the better score, the reading path posts it, so GetMyScoreStar can itself lead to a
 * PostScoreStar.
 */
#include "online/WWWServer.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstdlib>

#include "config/ConfigGameManager.h"
#include "data/GameData.h"
#include "data/ProfileConfig.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SocialLogin.h"
#include "online/OnlineHttp.h"

namespace {

std::string Escaped(const std::string& text) {
  // The form encoder escapes exactly as a query value needs: "a=b" -> take what follows "=".
  return engine::HttpClient::EncodeForm({{"v", text}}).substr(2);
}

// Accepts digits only, over the whole text: "", "-1", "12a" and numbers beyond 64 bits all give
// nullopt.
std::optional<std::uint64_t> Unsigned(std::string_view text) {
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

void WWWServer::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "secretKey", secretKey);
}

void WWWServer::Awake() {
  if (!ClaimInstance()) return;
  // The environment is consulted only when the scene setting left the secret empty, so Configure
  // has to run before this.
  if (secretKey.empty())
    if (const char* env = std::getenv("TELLIMOOR_SCORE_SECRET")) secretKey = env;
  RefreshAddresses();
}

// Both addresses end in "?", so callers append their first parameter directly.
void WWWServer::RefreshAddresses() {
  const std::string base = BaseAddress(ProfileConfig().strScoreServerURL);
  addScoreURL = base + "velvet_orbit/score/addscore.php?";
  highscoreURL = base + "velvet_orbit/score/getscore.php?";
}

bool WWWServer::HasSecret() const {
  if (secretKey.empty()) engine::Log::Warning("score server: no shared secret is set; nothing is sent");
  return !secretKey.empty();
}

std::string WWWServer::Md5Sum(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Each byte becomes two digits, high half first: 0x3f gives "3f". MD5's 16 bytes therefore make
  // 32 characters.
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

void WWWServer::PostScoreStar(const std::string& userId, int level, std::int32_t score, std::int32_t star) {
  if (!engine::DeviceInfo::HasNetwork() || !HasSecret()) return;
  RefreshAddresses();
  // The values are joined without separators and the secret comes last: user "42", level 7 and
  // score 900 hash "427900" plus the secret. The id goes in raw here and is escaped only in the
  // address; changing the order or the form changes the hash.
  const std::string hash = Md5Sum(userId + std::to_string(level) + std::to_string(score) + secretKey);
  const std::string url = addScoreURL + "fb_id=" + Escaped(userId) + "&level=" + std::to_string(level) +
                          "&score=" + std::to_string(score) + "&star=" + std::to_string(star) +
                          "&hash=" + hash;
  OnlineHttp().Get(url, [](const engine::HttpResponse& r) {
    if (!r.ok) engine::Log::Warning("There was an error posting the high score: " + r.error);
  });
}

void WWWServer::GetMyScoreStar(const std::string& userId, int level) {
  if (!engine::DeviceInfo::HasNetwork() || !HasSecret()) return;
  RefreshAddresses();
  const std::string url = highscoreURL + "fb_ids=" + Escaped(userId) + "&level=" + std::to_string(level) +
                          "&hash=" + Md5Sum(std::to_string(level) + secretKey);
  // The reply may come after this service is gone, so the callback holds a Ref and checks it
  // instead of capturing this.
  const engine::Ref<WWWServer> self(this);
  OnlineHttp().Get(url, [self, userId, level](const engine::HttpResponse& r) {
    WWWServer* s = self.Get();
    if (!s) return;
    if (!r.ok) {
      engine::Log::Warning("There was an error getting my high score: " + r.error);
      return;
    }
    // Read when the reply arrives, not when the request is sent, so a result saved in between
    // takes part in the comparison.
    const std::int32_t local = GameData::GetLevelScore(level);
    const std::int32_t localStars = GameData::GetLevelStar(level);
    std::string text = r.body;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
      text.pop_back();
    // An empty reply is taken as no result on the server: the local score is posted, unless it is
    // 0.
    if (text.empty()) {
      s->myScore = local;
      if (local > 0) s->PostScoreStar(userId, level, local, localStars);
      return;
    }
    // "id_score_star"; the id itself is not read.
    const auto first = text.find('_');
    // For "42_900_3" the underscores are at 2 and 6, which gives score "900" and stars "3". With
    // fewer than two underscores both values stay empty and the check below rejects the reply.
    const auto second = first == std::string::npos ? std::string::npos : text.find('_', first + 1);
    const auto score =
        second == std::string::npos ? std::nullopt : Unsigned(text.substr(first + 1, second - first - 1));
    const auto stars = second == std::string::npos ? std::nullopt : Unsigned(text.substr(second + 1));
    // 2147483647 is the largest int32 value, so the casts below cannot overflow; the log line
    // quotes at most 40 characters of the reply.
    if (!score || !stars || *score > 2147483647u || *stars > 3) {
      engine::Log::Warning("score server: the answer for level " + std::to_string(level) +
                           " is not a score (\"" + text.substr(0, 40) + "\")");
      return;
    }
    if (local < static_cast<std::int32_t>(*score)) {
      // The server knows better: take its result (the game server hears of it too).
      GameData::SaveLevelStatistics(level, static_cast<std::int32_t>(*score),
                                    static_cast<std::uint8_t>(*stars));
      return;
    }
    // The server's score is equal or lower here. Local 900 against 700 is posted; equal scores
    // send nothing.
    if (static_cast<std::int32_t>(*score) < local) s->PostScoreStar(userId, level, local, localStars);
    s->myScore = local;
    s->myStar = localStars;
  });
}

void WWWServer::GetFriendScoresStars(const std::vector<std::string>& userIds, int level) {
  if (!engine::DeviceInfo::HasNetwork() || !HasSecret()) return;
  RefreshAddresses();
  std::string ids;
  // All ids travel in one request, joined by underscores: "11" and "12" become "11_12".
  for (const std::string& id : userIds) ids += (ids.empty() ? "" : "_") + id;
  const std::string url = highscoreURL + "fb_ids=" + Escaped(ids) + "&level=" + std::to_string(level) +
                          "&hash=" + Md5Sum(std::to_string(level) + secretKey);
  const engine::Ref<WWWServer> self(this);
  OnlineHttp().Get(url, [self](const engine::HttpResponse& r) {
    WWWServer* s = self.Get();
    if (!s) return;
    if (!r.ok) {
      engine::Log::Warning("There was an error getting friend high scores: " + r.error);
      return;
    }
    std::size_t pos = 0;
    const std::string& text = r.body;
    while (pos < text.size()) {
      // The reply is split at whitespace. The last token has no separator after it, so min turns
      // npos into the text's length and the next pos ends the loop.
      const std::size_t end = std::min(text.find_first_of(" \t\r\n", pos), text.size());
      const std::string token = text.substr(pos, end - pos);
      pos = end + 1;
      if (token.empty()) continue;
      const auto cut = token.find('_');
      if (cut == 0 || cut == std::string::npos) continue;
      const auto rest = token.substr(cut + 1);
      const auto id = Unsigned(token.substr(0, cut));
      // Whatever follows a second underscore is dropped: "11_900_3" is stored as (11, 900). Tokens
      // whose id or score is not a number are skipped.
      const auto score = Unsigned(rest.substr(0, rest.find('_')));
      if (id && score) s->friendScores.emplace_back(*id, *score);
    }
  });
}

// Static, so a caller needs no instance; without a service or a login it does nothing. The values
// come from GameData, so the level's result must be saved before this call.
void WWWServer::PostLevelResult(int level) {
  engine::SocialLogin& login = SocialService();
  WWWServer* s = engine::Find<WWWServer>();
  if (!s || !login.IsLoggedIn()) return;
  s->PostScoreStar(login.UserId(), level, GameData::GetLevelScore(level), GameData::GetLevelStar(level));
}
