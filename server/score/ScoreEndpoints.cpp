#include "server/score/ScoreEndpoints.h"

#include "server/ServerSettings.h"
#include "server/game/FormReader.h"
#include "server/game/LevelList.h"
#include "server/http/Router.h"
#include "server/storage/ServiceStore.h"
#include "server/util/Crypto.h"

namespace server {
namespace {

constexpr const char* kIdChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-.";
constexpr std::size_t kMaxIds = 200;

}  // namespace

void ScoreEndpoints::Register(Router& router) {
  router.Add("GET", "/velvet_orbit/score/addscore.php", [this](const HttpRequest& r) { return AddScore(r); });
  router.Add("GET", "/velvet_orbit/score/getscore.php", [this](const HttpRequest& r) { return GetScore(r); });
}

bool ScoreEndpoints::Signed(const std::string& text, const std::string& hash) const {
  return ConstantTimeEqual(Md5Hex(text + settings_.scoreSecret), hash);
}

HttpReply ScoreEndpoints::AddScore(const HttpRequest& r) {
  if (settings_.scoreSecret.empty())
    return HttpReply::Error(503, "the score server has no shared secret set");
  std::string error;
  auto fields = FormFields::Parse(r.query, error, 16);
  if (!fields) return HttpReply::Error(400, error);
  FormReader form(*fields);
  auto id = form.Token("fb_id", 64, kIdChars);
  auto level = form.Int("level", 1, kLevelCount);
  auto score = form.Int("score", 0, kMaxScore);
  auto star = form.Int("star", 0, 3);
  auto hash = form.Token("hash", 32, "0123456789abcdef");
  if (!form.Ok()) return HttpReply::Error(400, form.Error());
  // The game signs the values as it wrote them, so the text of the query is what is hashed.
  if (!Signed(*id + *fields->Find("level") + *fields->Find("score"), *hash))
    return HttpReply::Error(403, "wrong hash");
  store_.PostScore(*id, *level, *score, *star);
  return HttpReply::Text("OK");
}

HttpReply ScoreEndpoints::GetScore(const HttpRequest& r) {
  if (settings_.scoreSecret.empty())
    return HttpReply::Error(503, "the score server has no shared secret set");
  std::string error;
  auto fields = FormFields::Parse(r.query, error, 16);
  if (!fields) return HttpReply::Error(400, error);
  FormReader form(*fields);
  auto ids = form.Token("fb_ids", kMaxIds * 21, std::string(kIdChars) + "_");
  auto level = form.Int("level", 1, kLevelCount);
  auto hash = form.Token("hash", 32, "0123456789abcdef");
  if (!form.Ok()) return HttpReply::Error(400, form.Error());
  if (!Signed(*fields->Find("level"), *hash)) return HttpReply::Error(403, "wrong hash");
  std::vector<std::string> list;
  std::size_t pos = 0;
  while (pos <= ids->size()) {
    std::size_t end = std::min(ids->find('_', pos), ids->size());
    if (end > pos) list.push_back(ids->substr(pos, end - pos));
    pos = end + 1;
  }
  if (list.size() > kMaxIds) return HttpReply::Error(400, "too many ids");
  // One "id_score_star" token per player found, separated by blanks; nothing at all when none is.
  std::string out;
  for (const auto& e : store_.Scores(list, *level)) {
    if (!out.empty()) out += ' ';
    out += e.fbId + "_" + std::to_string(e.score) + "_" + std::to_string(e.star);
  }
  return HttpReply::Text(out);
}

}  // namespace server
