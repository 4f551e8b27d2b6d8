#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;

struct SocialAccount {
  std::int64_t id = 0;
  std::string login;
  std::string firstName;
  std::string passwordSalt;
  std::string passwordHash;
};

struct ScoreEntry {
  std::string fbId;
  std::int64_t score = 0;
  std::int64_t star = 0;
};

// What the platform services keep: the score server's results, the social-login accounts and the
// analytics events. Secrets are kept only as hashes.
class ServiceStore {
 public:
  explicit ServiceStore(Database& database) : db_(database) {}

  // The better score wins; at an equal score, the more stars.
  void PostScore(const std::string& fbId, std::int64_t level, std::int64_t score, std::int64_t star);
  std::vector<ScoreEntry> Scores(const std::vector<std::string>& fbIds, std::int64_t level);

  // Nullopt when the login is taken.
  std::optional<std::int64_t> CreateAccount(const SocialAccount& account, const std::string& tokenHash);
  std::optional<SocialAccount> AccountByLogin(const std::string& login);
  std::optional<SocialAccount> AccountByToken(const std::string& tokenHash);
  std::optional<SocialAccount> Account(std::int64_t id);
  void SetToken(std::int64_t id, const std::string& tokenHash);

  void AddEvents(const std::vector<std::string>& events, const std::string& remote);

 private:
  Database& db_;
};

}  // namespace server
