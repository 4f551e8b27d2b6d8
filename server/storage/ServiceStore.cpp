/*
 * Maps scores, accounts and analytics events to prepared statements, each method making one Read
 * or Write call on the database whose callback gets the connection to use. The statements are
 * known here only by name, so the order of parameters and of the columns read back must match
 * their SQL. Rows arrive as text and numbers are parsed from it; an empty result becomes nullopt
 * or a skipped entry.
 */
#include "server/storage/ServiceStore.h"

#include <chrono>

#include "server/storage/Database.h"

namespace server {
namespace {

std::optional<SocialAccount> AccountFrom(const SqlResult& r) {
  if (r.rows.empty()) return std::nullopt;
  // Columns are taken by position: id, login, first name, password salt, password hash.
  const auto& row = r.rows[0];
  return SocialAccount{std::stoll(row[0]), row[1], row[2], row[3], row[4]};
}

}  // namespace

void ServiceStore::PostScore(const std::string& fbId, std::int64_t level, std::int64_t score,
                             std::int64_t star) {
  db_.Write([&](SqlConnection& c) { c.Run("upsert_score", {fbId, level, score, star}); });
}

std::vector<ScoreEntry> ServiceStore::Scores(const std::vector<std::string>& fbIds, std::int64_t level) {
  return db_.Read([&](SqlConnection& c) {
    std::vector<ScoreEntry> out;
    for (const auto& id : fbIds) {
      auto r = c.Run("score", {id, level});
      // An id without a score is left out: of three ids with one unscored, two entries return, in
      // the order asked.
      if (!r.rows.empty()) out.push_back({id, std::stoll(r.rows[0][0]), std::stoll(r.rows[0][1])});
    }
    return out;
  });
}

std::optional<std::int64_t> ServiceStore::CreateAccount(const SocialAccount& a,
                                                        const std::string& tokenHash) {
  return db_.Write([&](SqlConnection& c) -> std::optional<std::int64_t> {
    auto r = c.Run("insert_account", {a.login, a.firstName, a.passwordSalt, a.passwordHash, tokenHash});
    // The insert gives back the new id as its row; a.id is not used.
    if (r.rows.empty()) return std::nullopt;
    return std::stoll(r.rows[0][0]);
  });
}

std::optional<SocialAccount> ServiceStore::AccountByLogin(const std::string& login) {
  return db_.Read([&](SqlConnection& c) { return AccountFrom(c.Run("account_by_login", {login})); });
}

std::optional<SocialAccount> ServiceStore::AccountByToken(const std::string& tokenHash) {
  return db_.Read([&](SqlConnection& c) { return AccountFrom(c.Run("account_by_token", {tokenHash})); });
}

std::optional<SocialAccount> ServiceStore::Account(std::int64_t id) {
  return db_.Read([&](SqlConnection& c) { return AccountFrom(c.Run("account", {id})); });
}

void ServiceStore::SetToken(std::int64_t id, const std::string& tokenHash) {
  db_.Write([&](SqlConnection& c) { c.Run("set_token", {id, tokenHash}); });
}

void ServiceStore::AddEvents(const std::vector<std::string>& events, const std::string& remote) {
  // Taken once, before the write, so the events of one call carry the same time.
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  db_.Write([&](SqlConnection& c) {
    for (const auto& e : events) c.Run("insert_event", {static_cast<std::int64_t>(now), remote, e});
  });
}

}  // namespace server
