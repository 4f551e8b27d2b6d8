#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/GameRecords.h"

namespace server {

class Database;
class SqlConnection;

// Players, their level results, friendships and rankings. Every operation is one transaction.
class GameStore {
 public:
  explicit GameStore(Database& database) : db_(database) {}

  // The player of this device, created with `initial` when there is none. An existing player takes the
  // results of `levels` that are better, and with `merge` also the progress fields of `initial`.
  PlayerWithLevels CreateOrFind(const Player& initial, const std::vector<LevelScore>& levels, bool merge);
  std::optional<Player> Find(std::int64_t indexId);
  std::vector<LevelScore> Levels(std::int64_t indexId);
  // False when there is no such player.
  bool Update(std::int64_t indexId, const PlayerChanges& changes);
  // Keeps the better of each result and applies `changes`; nullopt when there is no such player.
  std::optional<std::vector<std::int64_t>> PushLevels(std::int64_t indexId,
                                                      const std::vector<LevelScore>& levels,
                                                      const PlayerChanges& changes);

  // PushLevels without waiting for the commit: `done` gets the result, or the error, on a writer thread.
  using PushDone = std::function<void(std::optional<std::vector<std::int64_t>>, std::exception_ptr)>;
  void PushLevelsAsync(std::int64_t indexId, std::vector<LevelScore> levels, PlayerChanges changes,
                       PushDone done);

  std::vector<PlayerWithLevels> Friends(std::int64_t indexId);
  // Players who asked this one to be friends.
  std::vector<Player> Waiting(std::int64_t indexId);
  // Up to `count` players who are not yet friends, near the player's level, or from anywhere.
  std::vector<Player> Recommended(const Player& player, int count, bool random);
  Rankings Ranks(const Player& player);
  // All of the above for one player, as one read; nullopt when there is no such player.
  std::optional<PlayerBundle> Bundle(std::int64_t indexId, int recommended, bool random);

  FriendOutcome RequestFriend(std::int64_t from, std::int64_t to, std::string* name);
  // Friends at once (a scanned code): nullopt unless the outcome is Ok.
  FriendOutcome AddFriendNow(std::int64_t indexId, std::int64_t other, PlayerWithLevels* added);
  // Only an asked-for friendship is made: `indexId` accepts a request that `other` sent.
  std::optional<PlayerWithLevels> Accept(std::int64_t indexId, std::int64_t other);

  std::int64_t Count(const std::string& what);

 private:
  static std::vector<LevelScore> LevelsOn(SqlConnection& c, std::int64_t indexId);
  // Whether the player exists, known once the transaction is over.
  static std::shared_ptr<bool> PushOn(SqlConnection& c, std::int64_t indexId,
                                      const std::vector<LevelScore>& levels, const PlayerChanges& changes);
  static void FriendsLater(SqlConnection& c, std::int64_t indexId, std::vector<PlayerWithLevels>* out,
                           const std::shared_ptr<void>& keep);
  static void RecommendedLater(SqlConnection& c, const Player& player, int count, bool random,
                               std::vector<Player>* out, const std::shared_ptr<void>& keep);
  static void RanksLater(SqlConnection& c, const Player& player, Rankings* out,
                         const std::shared_ptr<void>& keep);
  static void MergeLevels(SqlConnection& c, std::int64_t indexId, const std::vector<LevelScore>& levels);

  Database& db_;
};

}  // namespace server
