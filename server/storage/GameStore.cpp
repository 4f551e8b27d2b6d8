/*
 * Carries out the game's operations on players, levels and friendships as named statements, one
 * transaction to an operation. Helpers take a connection whose transaction is already open, so
 * Bundle can put several of them into one snapshot. Some statements are run and answered at once,
 * others are queued with a callback; what a callback writes to is shared, because it may run after
 * the function that queued it has returned. Results filled that way are read only after the
 * database call is over.
 */
#include "server/storage/GameStore.h"

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "server/storage/Database.h"

namespace server {
namespace {

// An empty column counts as 0; text that does not start with a number makes stoll throw.
std::int64_t Int(const std::string& text) {
  return text.empty() ? 0 : std::stoll(text);
}

// Binds to columns by position: queries whose rows end up here must select these nine in this
// order, and a shorter row would be read past its end.
Player FromRow(const std::vector<std::string>& row) {
  Player p;
  p.indexId = Int(row[0]);
  p.idFb = row[1];
  p.name = row[2];
  p.level = Int(row[3]);
  p.star = Int(row[4]);
  p.coin = Int(row[5]);
  p.indexIcon = Int(row[6]);
  p.boosterValue = row[7];
  p.imei = row[8];
  return p;
}

std::vector<Player> Players(const SqlResult& result) {
  std::vector<Player> out;
  out.reserve(result.rows.size());
  for (const auto& row : result.rows) out.push_back(FromRow(row));
  return out;
}

std::optional<Player> PlayerOn(SqlConnection& c, std::int64_t indexId) {
  auto r = c.Run("player", {indexId});
  if (r.rows.empty()) return std::nullopt;
  return FromRow(r.rows[0]);
}

// An empty optional becomes SQL NULL, which update_player takes as "leave this field as it is"; a
// present 0 or empty string is a value and gets written.
template <class T>
SqlValue Opt(const std::optional<T>& v) {
  if (!v) return nullptr;
  return *v;
}

void UpdateOn(SqlConnection& c, std::int64_t indexId, const PlayerChanges& ch) {
  c.Run("update_player", {indexId, Opt(ch.idFb), Opt(ch.name), Opt(ch.level), Opt(ch.star), Opt(ch.coin),
                          Opt(ch.indexIcon), Opt(ch.boosterValue)});
}

}  // namespace

std::vector<LevelScore> GameStore::LevelsOn(SqlConnection& c, std::int64_t indexId) {
  std::vector<LevelScore> out;
  for (const auto& row : c.Run("levels", {indexId}).rows) out.push_back({Int(row[0]), Int(row[1])});
  return out;
}

void GameStore::MergeLevels(SqlConnection& c, std::int64_t indexId, const std::vector<LevelScore>& levels) {
  for (const auto& l : levels) c.Run("upsert_level", {indexId, l.level, l.score});
}

// Inserts first and takes an empty answer to mean that the imei is already known, so no separate
// lookup can go stale before the insert. The write has no player key, as the id is not known yet.
PlayerWithLevels GameStore::CreateOrFind(const Player& initial, const std::vector<LevelScore>& levels,
                                         bool merge) {
  return db_.Write([&](SqlConnection& c) {
    auto inserted =
        c.Run("insert_player", {initial.imei, initial.idFb, initial.name, initial.level, initial.star,
                                initial.coin, initial.indexIcon, initial.boosterValue});
    std::int64_t id;
    if (!inserted.rows.empty()) {
      id = Int(inserted.rows[0][0]);
      // The default name needs the id, which exists only after the insert: id 42 becomes
      // "Player42". The nulls keep the other fields.
      if (initial.name.empty())
        c.Run("update_player",
              {id, nullptr, "Player" + std::to_string(id), nullptr, nullptr, nullptr, nullptr, nullptr});
    } else {
      auto existing = c.Run("player_by_imei", {initial.imei});
      if (existing.rows.empty()) throw std::runtime_error("player neither inserted nor found");
      id = Int(existing.rows[0][0]);
      if (merge) {
        PlayerChanges ch;
        // The default idFb and an empty name mean "not given", so a login by device alone does not
        // wipe a stored social id or name.
        if (initial.idFb != Player{}.idFb) ch.idFb = initial.idFb;
        if (!initial.name.empty()) ch.name = initial.name;
        // These are set even when they hold defaults: a coin of 0 replaces the stored amount. Only
        // the level is kept from falling, by the statement itself.
        ch.level = initial.level;
        ch.star = initial.star;
        ch.coin = initial.coin;
        ch.indexIcon = initial.indexIcon;
        ch.boosterValue = initial.boosterValue;
        UpdateOn(c, id, ch);
      }
    }
    // Runs for new and known players alike; merge governs just the player's own fields.
    MergeLevels(c, id, levels);
    // Read back inside the transaction, so the caller sees what is stored after merging, not what
    // was sent.
    return PlayerWithLevels{*PlayerOn(c, id), LevelsOn(c, id)};
  });
}

std::optional<Player> GameStore::Find(std::int64_t indexId) {
  return db_.Read([&](SqlConnection& c) { return PlayerOn(c, indexId); });
}

std::vector<LevelScore> GameStore::Levels(std::int64_t indexId) {
  return db_.Read([&](SqlConnection& c) { return LevelsOn(c, indexId); });
}

// Returns false for an unknown id, which the lookup after the update finds out. Passing the id as
// key keeps this write in order with the player's other keyed writes, such as PushLevelsAsync.
bool GameStore::Update(std::int64_t indexId, const PlayerChanges& changes) {
  return db_.Write(indexId, [&](SqlConnection& c) {
    c.Run("update_player",
          {indexId, Opt(changes.idFb), Opt(changes.name), Opt(changes.level), Opt(changes.star),
           Opt(changes.coin), Opt(changes.indexIcon), Opt(changes.boosterValue)});
    return PlayerOn(c, indexId).has_value();
  });
}

std::shared_ptr<bool> GameStore::PushOn(SqlConnection& c, std::int64_t indexId,
                                        const std::vector<LevelScore>& levels, const PlayerChanges& changes) {
  // Nothing here waits for an answer: whether the player exists is known once the transaction is over,
  // and the results only of an existing player are stored.
  auto found = std::make_shared<bool>(false);
  // The flag stays false until this answer arrives, so it means nothing before the transaction is
  // over. The callback holds its own share of it, as this function may have returned by then.
  c.RunLater("update_player",
             {indexId, Opt(changes.idFb), Opt(changes.name), Opt(changes.level), Opt(changes.star),
              Opt(changes.coin), Opt(changes.indexIcon), Opt(changes.boosterValue)},
             [found](const SqlResult& r) { *found = r.changed > 0; });
  for (const auto& l : levels)
    c.RunLater("upsert_level", {indexId, l.level, l.score}, [](const SqlResult&) {});
  return found;
}

namespace {

// Lists the pushed level indexes in the order given, duplicates included. An existing player who
// pushed nothing gets an empty list, while nullopt means there is no such player.
std::optional<std::vector<std::int64_t>> Held(bool found, const std::vector<LevelScore>& levels) {
  if (!found) return std::nullopt;
  std::vector<std::int64_t> held;
  for (const auto& l : levels) held.push_back(l.level);
  return held;
}

}  // namespace

std::optional<std::vector<std::int64_t>> GameStore::PushLevels(std::int64_t indexId,
                                                               const std::vector<LevelScore>& levels,
                                                               const PlayerChanges& changes) {
  // Write returns only after the commit, so the flag behind the pointer is final when Held reads
  // it.
  auto found = db_.Write(indexId, [&](SqlConnection& c) { return PushOn(c, indexId, levels, changes); });
  return Held(*found, levels);
}

void GameStore::PushLevelsAsync(std::int64_t indexId, std::vector<LevelScore> levels, PlayerChanges changes,
                                PushDone done) {
  // Both the work and the completion need the list, so they share it. The work must leave it and
  // the changes intact, because a write that throws is run again.
  auto shared = std::make_shared<std::vector<LevelScore>>(std::move(levels));
  db_.WriteAsync(
      indexId,
      [indexId, shared, changes = std::move(changes)](SqlConnection& c) {
        return PushOn(c, indexId, *shared, changes);
      },
      [shared, done = std::move(done)](std::optional<std::shared_ptr<bool>> found, std::exception_ptr error) {
        // The work may have delivered its flag and the commit still failed, so the error is looked
        // at before the flag.
        if (error || !found) return done(std::nullopt, error);
        done(Held(**found, *shared), nullptr);
      });
}

// The reads below queue their statements (RunLater) and fill `out` as the answers come, which on
// PostgreSQL is all at once with the COMMIT; `keep` holds what `out` points into until then.
std::vector<PlayerWithLevels> GameStore::Friends(std::int64_t indexId) {
  auto out = std::make_shared<std::vector<PlayerWithLevels>>();
  // The list is passed twice, as the place to fill and as the owner that keeps it alive; it can be
  // moved out only once Read has returned.
  db_.Read([&](SqlConnection& c) { FriendsLater(c, indexId, out.get(), out); });
  return std::move(*out);
}

void GameStore::FriendsLater(SqlConnection& c, std::int64_t indexId, std::vector<PlayerWithLevels>* out,
                             const std::shared_ptr<void>& keep) {
  c.RunLater("friends", {indexId}, [out, keep](const SqlResult& r) {
    for (auto& p : Players(r)) out->push_back({std::move(p), {}});
  });
  // Every friend's levels in one statement, in the friends' order and then the levels'.
  c.RunLater("friend_levels", {indexId}, [out, keep](const SqlResult& r) {
    // Walks both results side by side, which needs the friends in ascending id order and already
    // in place. With friends 3, 7, 9 and level rows for 3, 3, 9, f stays on 3 for two rows, passes
    // 7, whose list stays empty, and stops at 9.
    auto f = out->begin();
    for (const auto& row : r.rows) {
      std::int64_t id = Int(row[0]);
      while (f != out->end() && f->player.indexId < id) ++f;
      if (f == out->end()) break;
      // A row whose id is not among the friends finds f already on a larger id and is skipped.
      if (f->player.indexId == id) f->levels.push_back({Int(row[1]), Int(row[2])});
    }
  });
}

std::vector<Player> GameStore::Waiting(std::int64_t indexId) {
  return db_.Read([&](SqlConnection& c) { return Players(c.Run("waiting", {indexId})); });
}

std::vector<Player> GameStore::Recommended(const Player& player, int count, bool random) {
  auto out = std::make_shared<std::vector<Player>>();
  db_.Read([&](SqlConnection& c) { RecommendedLater(c, player, count, random, out.get(), out); });
  return std::move(*out);
}

void GameStore::RecommendedLater(SqlConnection& c, const Player& player, int count, bool random,
                                 std::vector<Player>* out, const std::shared_ptr<void>& keep) {
  if (random) {
    // Each statement here depends on the one before: these wait for their answers.
    std::int64_t max = Int(c.Run("max_player", {}).rows[0][0]);
    // One engine per thread, seeded on first use, because a shared one would need a lock around
    // each draw.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    // Starts at a random id and wraps around. With max 100, from 98 and a count of 5, the first
    // query can give 98, 99 and 100, and the second fills the last two places from id 1 on.
    std::int64_t from = max > 1 ? std::uniform_int_distribution<std::int64_t>(1, max)(engine) : 1;
    *out = Players(c.Run("recommend_from", {player.indexId, from, static_cast<std::int64_t>(count)}));
    if (static_cast<int>(out->size()) < count && from > 1) {
      // Ids from the starting point upwards were covered by the first query; the comparison with
      // from keeps them from being added twice.
      for (auto& p : Players(c.Run("recommend_from", {player.indexId, std::int64_t{1}, std::int64_t{count}})))
        if (p.indexId < from && static_cast<int>(out->size()) < count) out->push_back(std::move(p));
    }
    return;
  }
  // Carries the first answer to the second callback, which relies on answers arriving in the order
  // the statements were queued.
  auto up = std::make_shared<std::vector<Player>>();
  c.RunLater("recommend_up", {player.indexId, player.level, static_cast<std::int64_t>(count)},
             [up](const SqlResult& r) { *up = Players(r); });
  // The level is copied into the callback, as the player passed by reference may be gone when the
  // answer comes.
  c.RunLater("recommend_down", {player.indexId, player.level, static_cast<std::int64_t>(count)},
             [up, out, keep, count, level = player.level](const SqlResult& r) {
               auto down = Players(r);
               // Nearest level first, taking from above and below in turn.
               std::size_t u = 0, d = 0;
               while (static_cast<int>(out->size()) < count && (u < up->size() || d < down.size())) {
                 // Compares the distances of the two candidates, a tie going to the higher level.
                 // For level 10 with 10, 12, 15 above, 9, 8 below and a count of 4, the picks are
                 // 10, 9, 12, 8. When one side runs out, the other supplies the rest.
                 bool takeUp =
                     d >= down.size() || (u < up->size() && (*up)[u].level - level <= level - down[d].level);
                 out->push_back(takeUp ? (*up)[u++] : down[d++]);
               }
             });
}

Rankings GameStore::Ranks(const Player& player) {
  auto out = std::make_shared<Rankings>();
  db_.Read([&](SqlConnection& c) { RanksLater(c, player, out.get(), out); });
  return std::move(*out);
}

void GameStore::RanksLater(SqlConnection& c, const Player& player, Rankings* out,
                           const std::shared_ptr<void>& keep) {
  // The list pointers lead into the object that keep owns, so the copy of keep in the callback is
  // what makes them valid when the answer arrives.
  auto top = [&](const char* name, std::vector<Player>* list) {
    c.RunLater(name, {}, [list, keep](const SqlResult& r) { *list = Players(r); });
  };
  top("top_level", &out->topLevel);
  top("top_star", &out->topStar);
  top("top_coin", &out->topCoin);
  // Ranks are asked for the values in the player passed in, so an outdated copy gets the rank of
  // its outdated numbers. The statements must give exactly one row, as rows[0] is read unchecked.
  auto rank = [&](const char* name, std::int64_t value, std::int64_t* into) {
    c.RunLater(name, {value}, [into, keep](const SqlResult& r) { *into = Int(r.rows[0][0]); });
  };
  rank("rank_level", player.level, &out->levelRank);
  rank("rank_star", player.star, &out->starRank);
  rank("rank_coin", player.coin, &out->coinRank);
}

std::optional<PlayerBundle> GameStore::Bundle(std::int64_t indexId, int recommended, bool random) {
  // One snapshot and one transaction. On PostgreSQL that is two round trips: the BEGIN and the
  // player, then everything else with the COMMIT.
  auto bundle = db_.Read([&](SqlConnection& c) -> std::shared_ptr<PlayerBundle> {
    // Has to be answered at once: the ranks and recommendations below take the player's level,
    // star and coin as parameters, and for an unknown id nothing more is queued.
    auto me = PlayerOn(c, indexId);
    if (!me) return nullptr;
    auto b = std::make_shared<PlayerBundle>();
    b->player = std::move(*me);
    // The pointers passed from here on lead to members of b, and b goes along as the owner that
    // keeps them valid.
    RanksLater(c, b->player, &b->ranks, b);
    FriendsLater(c, indexId, &b->friends, b);
    c.RunLater("waiting", {indexId}, [b](const SqlResult& r) { b->waiting = Players(r); });
    // With random set, this waits for its own statements, which costs round trips beyond the two
    // named above.
    RecommendedLater(c, b->player, recommended, random, &b->recommended, b);
    return b;
  });
  if (!bundle) return std::nullopt;
  return std::move(*bundle);
}

// Checks in a fixed order: an unknown sender gives Error, an unknown target or the sender himself
// NoExist, and an existing friendship or request Exist. The name is filled in as soon as the
// target is found, so it is also set with Exist.
FriendOutcome GameStore::RequestFriend(std::int64_t from, std::int64_t to, std::string* name) {
  return db_.Write([&](SqlConnection& c) {
    auto me = PlayerOn(c, from);
    if (!me) return FriendOutcome::Error;
    auto other = from == to ? std::nullopt : PlayerOn(c, to);
    if (!other) return FriendOutcome::NoExist;
    if (name) *name = other->name;
    if (!c.Run("is_friend", {from, to}).rows.empty() || !c.Run("request_between", {from, to}).rows.empty())
      return FriendOutcome::Exist;
    c.Run("insert_request", {from, to});
    return FriendOutcome::Ok;
  });
}

FriendOutcome GameStore::AddFriendNow(std::int64_t indexId, std::int64_t other, PlayerWithLevels* added) {
  return db_.Write([&](SqlConnection& c) {
    if (!PlayerOn(c, indexId)) return FriendOutcome::Error;
    auto friendPlayer = indexId == other ? std::nullopt : PlayerOn(c, other);
    if (!friendPlayer) return FriendOutcome::NoExist;
    if (!c.Run("is_friend", {indexId, other}).rows.empty()) return FriendOutcome::Exist;
    // Pending requests between the two go in the same transaction that makes them friends, so none
    // is left waiting for an answer.
    c.Run("delete_requests_between", {indexId, other});
    c.Run("insert_friendship", {indexId, other});
    if (added) *added = {*friendPlayer, LevelsOn(c, other)};
    return FriendOutcome::Ok;
  });
}

std::optional<PlayerWithLevels> GameStore::Accept(std::int64_t indexId, std::int64_t other) {
  return db_.Write([&](SqlConnection& c) -> std::optional<PlayerWithLevels> {
    // The arguments are swapped because the request was sent by the other player to this one. The
    // delete doubles as the check: of two accepts of one request, only the first changes a row.
    if (c.Run("delete_request", {other, indexId}).changed == 0) return std::nullopt;
    // A request in the opposite direction is settled by the same friendship; having none to delete
    // is fine.
    c.Run("delete_request", {indexId, other});
    c.Run("insert_friendship", {indexId, other});
    auto p = PlayerOn(c, other);
    if (!p) return std::nullopt;
    return PlayerWithLevels{*p, LevelsOn(c, other)};
  });
}

std::int64_t GameStore::Count(const std::string& what) {
  // The name becomes part of a statement name, "players" giving "count_players", so words outside
  // this list are rejected before the database is asked. A new entry needs a prepared statement to
  // match.
  static const std::vector<std::string> known = {"players", "levels",   "requests", "friendships",
                                                 "scores",  "accounts", "events"};
  if (std::find(known.begin(), known.end(), what) == known.end())
    throw std::invalid_argument("no count " + what);
  return db_.Read([&](SqlConnection& c) { return Int(c.Run("count_" + what, {}).rows[0][0]); });
}

}  // namespace server
