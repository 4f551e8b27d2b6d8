#include "server/score/ScoreEndpoints.h"

#include <initializer_list>
#include <optional>
#include <string_view>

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

// A request to the score server, refused as a whole by Refusal(): without a shared secret, on a bad
// query or field (the first one read), or when its hash is not that of its signed fields and the secret.
class ScoreEndpoints::SignedQuery {
 public:
  SignedQuery(const HttpRequest& r, const std::string& secret) : secret_(secret) {
    std::string error;
    if (auto parsed = FormFields::Parse(r.query, error, 16))
      fields_ = std::move(*parsed);
    else
      form_.Fail(error);
  }
  FormReader& form() { return form_; }
  // Once the request's own fields are read. The game signs the values as it wrote them, so the text of
  // the query is what is hashed, `signedFields` in order.
  std::optional<HttpReply> Refusal(std::initializer_list<std::string_view> signedFields) {
    if (secret_.empty()) return HttpReply::Error(503, "the score server has no shared secret set");
    auto hash = form_.Token("hash", 32, "0123456789abcdef");
    if (!form_.Ok()) return HttpReply::Error(400, form_.Error());
    std::string text;
    for (auto name : signedFields) text += *fields_.Find(name);
    if (!ConstantTimeEqual(Md5Hex(text + secret_), *hash)) return HttpReply::Error(403, "wrong hash");
    return std::nullopt;
  }

 private:
  const std::string& secret_;
  FormFields fields_;
  FormReader form_{fields_};
};

HttpReply ScoreEndpoints::AddScore(const HttpRequest& r) {
  SignedQuery query(r, settings_.scoreSecret);
  auto& form = query.form();
  auto id = form.Token("fb_id", 64, kIdChars);
  auto level = form.Int("level", 1, kLevelCount);
  auto score = form.Int("score", 0, kMaxScore);
  auto star = form.Int("star", 0, 3);
  if (auto refused = query.Refusal({"fb_id", "level", "score"})) return *refused;
  store_.PostScore(*id, *level, *score, *star);
  return HttpReply::Text("OK");
}

HttpReply ScoreEndpoints::GetScore(const HttpRequest& r) {
  SignedQuery query(r, settings_.scoreSecret);
  auto& form = query.form();
  auto ids = form.Token("fb_ids", kMaxIds * 21, std::string(kIdChars) + "_");
  auto level = form.Int("level", 1, kLevelCount);
  if (auto refused = query.Refusal({"level"})) return *refused;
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
