/*
 * Builds the table of SQL statements, keyed by name, that a connection prepares and later runs by
 * that name. Shared column lists, the test for strangers and the two helpers for boards and ranks
 * are joined into the text once, when Statements() is first called; after that the same vector is
 * handed out. Values stay out of the text as $1, $2..., which SqliteConnection::Prepare rewrites
 * to ?1, ?2.... The strings the table is built from are globals of this file, so the first call
 * must come after they are initialized, not from another file's static initializer.
 */
#include "server/storage/Statements.h"

namespace server {
namespace {

// SqliteConnection::Run returns columns by position, without names, so this order is a contract:
// index_id is column 0 and imei column 8. Adding a column in the middle shifts the ones after it
// for whoever reads the rows.
const std::string kPlayer = "index_id, id_fb, name, level, star, coin, index_icon, booster_value, imei";
// The same columns in the same order as kPlayer, so that rows of both kinds can be read alike. A
// statement using this list must call the players table p; kStranger needs that alias too, and
// takes the player's own id as $1.
const std::string kPlayerP =
    "p.index_id, p.id_fb, p.name, p.level, p.star, p.coin, p.index_icon, p.booster_value, p.imei";

// Players who are neither me, nor my friends, nor in a friend request with me.
const std::string kStranger =
    " p.index_id <> $1"
    " AND NOT EXISTS (SELECT 1 FROM friendships f WHERE f.a = $1 AND f.b = p.index_id)"
    " AND NOT EXISTS (SELECT 1 FROM friend_requests r WHERE r.from_id = $1 AND r.to_id = p.index_id)"
    " AND NOT EXISTS (SELECT 1 FROM friend_requests r WHERE r.from_id = p.index_id AND r.to_id = $1)";

// The column becomes part of the SQL text, since a column name cannot be bound as a parameter;
// pass only literals, as the table below does. Equal values are ordered by the higher index_id
// first, which keeps the ten rows the same from one call to the next.
std::string Top(const std::string& column) {
  return "SELECT " + kPlayer + " FROM players ORDER BY " + column + " DESC, index_id DESC LIMIT 10";
}
// $1 is the player's value in that column, not an id. Only strictly greater values count, so
// equals share a rank: among 50, 40, 40 and 30, both 40s are second and 30 is fourth.
std::string Rank(const std::string& column) {
  return "SELECT COUNT(*) + 1 FROM players WHERE " + column + " > $1";
}

}  // namespace

// Names must be unique, because SqliteConnection keeps its prepared statements in a map by name
// and a later one would take the place of an earlier one.
const std::vector<std::pair<std::string, std::string>>& Statements() {
  // A null parameter to "update_player" keeps the column, and the level only rises: with 12
  // stored, 9 or null leaves 12 and 15 replaces it. "upsert_score" keeps the better result: over
  // 500 points with 2 stars, 600 with 1 star replaces both, 500 with 3 raises the stars, 400 with
  // 3 changes nothing. "insert_player" and "insert_account" return no row when the imei or login
  // is taken. A friendship is stored as two mirrored rows, so looking up column a alone finds it
  // from either side.
  static const std::vector<std::pair<std::string, std::string>> all = {
      {"player", "SELECT " + kPlayer + " FROM players WHERE index_id = $1"},
      {"player_by_imei", "SELECT " + kPlayer + " FROM players WHERE imei = $1"},
      {"insert_player",
       "INSERT INTO players (imei, id_fb, name, level, star, coin, index_icon, booster_value)"
       " VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (imei) DO NOTHING RETURNING index_id"},
      {"update_player",
       "UPDATE players SET id_fb = COALESCE($2, id_fb), name = COALESCE($3, name),"
       " level = CASE WHEN CAST($4 AS BIGINT) > level THEN CAST($4 AS BIGINT) ELSE level END,"
       " star = COALESCE($5, star), coin = COALESCE($6, coin), index_icon = COALESCE($7, index_icon),"
       " booster_value = COALESCE($8, booster_value) WHERE index_id = $1"},
      {"upsert_level",
       // Of an existing player only, so that a push need not wait to learn whether there is one.
       "INSERT INTO level_results (index_id, level, score) SELECT index_id, CAST($2 AS BIGINT),"
       " CAST($3 AS BIGINT) FROM players"
       " WHERE index_id = $1 ON CONFLICT (index_id, level) DO UPDATE SET score ="
       " CASE WHEN excluded.score > level_results.score THEN excluded.score ELSE level_results.score END"},
      {"levels", "SELECT level, score FROM level_results WHERE index_id = $1 ORDER BY level"},
      {"friends", "SELECT " + kPlayerP +
                      " FROM friendships f JOIN players p ON p.index_id = f.b WHERE f.a = $1"
                      " ORDER BY p.index_id LIMIT 500"},
      {"friend_levels",
       // The players of "friends": a friendship's players exist (a foreign key).
       "SELECT index_id, level, score FROM level_results WHERE index_id IN"
       " (SELECT b FROM friendships WHERE a = $1 ORDER BY b LIMIT 500) ORDER BY index_id, level"},
      {"waiting", "SELECT " + kPlayerP +
                      " FROM friend_requests r JOIN players p ON p.index_id = r.from_id"
                      " WHERE r.to_id = $1 ORDER BY p.index_id LIMIT 500"},
      // Near the player's level, from the level index both ways.
      {"recommend_up", "SELECT " + kPlayerP + " FROM players p WHERE p.level >= $2 AND" + kStranger +
                           " ORDER BY p.level, p.index_id LIMIT $3"},
      {"recommend_down", "SELECT " + kPlayerP + " FROM players p WHERE p.level < $2 AND" + kStranger +
                             " ORDER BY p.level DESC, p.index_id DESC LIMIT $3"},
      // From a random place in the id order, wrapping round.
      {"recommend_from", "SELECT " + kPlayerP + " FROM players p WHERE p.index_id >= $2 AND" + kStranger +
                             " ORDER BY p.index_id LIMIT $3"},
      {"max_player", "SELECT COALESCE(MAX(index_id), 0) FROM players"},
      {"top_level", Top("level")},
      {"top_star", Top("star")},
      {"top_coin", Top("coin")},
      {"rank_level", Rank("level")},
      {"rank_star", Rank("star")},
      {"rank_coin", Rank("coin")},
      {"is_friend", "SELECT 1 FROM friendships WHERE a = $1 AND b = $2"},
      {"request_between",
       "SELECT from_id FROM friend_requests WHERE (from_id = $1 AND to_id = $2) OR (from_id = $2 AND to_id = "
       "$1)"},
      {"insert_request",
       "INSERT INTO friend_requests (from_id, to_id) VALUES ($1, $2) ON CONFLICT DO NOTHING"},
      {"delete_request", "DELETE FROM friend_requests WHERE from_id = $1 AND to_id = $2"},
      {"delete_requests_between",
       "DELETE FROM friend_requests WHERE (from_id = $1 AND to_id = $2) OR (from_id = $2 AND to_id = $1)"},
      {"insert_friendship",
       "INSERT INTO friendships (a, b) VALUES ($1, $2), ($2, $1) ON CONFLICT DO NOTHING"},
      {"upsert_score",
       "INSERT INTO scores (fb_id, level, score, star) VALUES ($1, $2, $3, $4)"
       " ON CONFLICT (fb_id, level) DO UPDATE SET"
       " star = CASE WHEN excluded.score > scores.score THEN excluded.star"
       " WHEN excluded.score = scores.score AND excluded.star > scores.star THEN excluded.star ELSE "
       "scores.star END,"
       " score = CASE WHEN excluded.score > scores.score THEN excluded.score ELSE scores.score END"},
      {"score", "SELECT score, star FROM scores WHERE fb_id = $1 AND level = $2"},
      {"insert_account",
       "INSERT INTO social_accounts (login, first_name, password_salt, password_hash, token_hash)"
       " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (login) DO NOTHING RETURNING id"},
      {"account_by_login",
       "SELECT id, login, first_name, password_salt, password_hash FROM social_accounts WHERE login = $1"},
      {"account_by_token",
       "SELECT id, login, first_name, password_salt, password_hash FROM social_accounts WHERE token_hash = "
       "$1"},
      {"account",
       "SELECT id, login, first_name, password_salt, password_hash FROM social_accounts WHERE id = $1"},
      {"set_token", "UPDATE social_accounts SET token_hash = $2 WHERE id = $1"},
      {"insert_event", "INSERT INTO analytics_events (received_ms, remote, event) VALUES ($1, $2, $3)"},
      {"count_players", "SELECT COUNT(*) FROM players"},
      {"count_levels", "SELECT COUNT(*) FROM level_results"},
      {"count_requests", "SELECT COUNT(*) FROM friend_requests"},
      {"count_friendships", "SELECT COUNT(*) FROM friendships"},
      {"count_scores", "SELECT COUNT(*) FROM scores"},
      {"count_accounts", "SELECT COUNT(*) FROM social_accounts"},
      {"count_events", "SELECT COUNT(*) FROM analytics_events"},
  };
  return all;
}

}  // namespace server
