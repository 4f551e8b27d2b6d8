// A database made by the server before the latest schema step is brought up to date when the server
// opens it, and keeps what it held.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/storage/Database.h"
#include "server/storage/GameStore.h"
#include "server/storage/Migrations.h"
#include "server/storage/PostgresConnection.h"
#include "server/storage/SqliteConnection.h"
#include "tests/server/ServerFixture.h"

namespace {

using server::SqlDialect;

class Migration : public ServerTest {
 protected:
  SqlDialect Dialect() const {
    return GetParam() == Backend::Sqlite ? SqlDialect::Sqlite : SqlDialect::Postgres;
  }

  std::unique_ptr<server::SqlConnection> Connect(const server::ServerSettings& s) const {
    if (GetParam() == Backend::Sqlite)
      return std::make_unique<server::SqliteConnection>(s.SqlitePath(), "NORMAL");
    return std::make_unique<server::PostgresConnection>(s.database);
  }

  // Before the server starts: the database as the server of the previous schema version left it, with a
  // player, their results and a friend request in it.
  void Adjust(server::ServerSettings& s) override {
    std::filesystem::create_directories(s.dataDir);
    auto c = Connect(s);
    const auto& steps = server::MigrationSteps(Dialect());
    previous = static_cast<int>(steps.size()) - 1;
    c->Execute("CREATE TABLE schema_version (version BIGINT NOT NULL)");
    for (int v = 0; v < previous; ++v) {
      c->Execute(steps[static_cast<std::size_t>(v)]);
      c->Execute("INSERT INTO schema_version (version) VALUES (" + std::to_string(v + 1) + ")");
    }
    c->Execute(
        "INSERT INTO players (index_id, imei, id_fb, name, level, star, coin, index_icon, booster_value) "
        "VALUES"
        " (1, 'old-device', '-1', 'Old', 12, 30, 400, 2, '0v0v0v0v0v0v0v0'),"
        " (2, 'other-device', '-1', 'Other', 3, 5, 50, 1, '0v0v0v0v0v0v0v0')");
    c->Execute("INSERT INTO level_results (index_id, level, score) VALUES (1, 1, 900), (1, 2, 1200)");
    c->Execute("INSERT INTO friend_requests (from_id, to_id) VALUES (2, 1)");
    if (GetParam() == Backend::Postgres)
      c->Execute("SELECT setval(pg_get_serial_sequence('players', 'index_id'), 2)");
  }

  int previous = 0;
};

TEST_P(Migration, TheServerUpgradesTheDatabaseOfThePreviousVersionAndKeepsItsRows) {
  auto c = Connect(settings);
  int version = server::Database::SchemaVersion(*c);
  EXPECT_EQ(version, server::Database::LatestSchemaVersion(Dialect()));
  EXPECT_EQ(version, previous + 1);

  auto old = app->game().Find(1);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->name, "Old");
  EXPECT_EQ(old->star, 30);
  EXPECT_EQ(app->game().Levels(1).size(), 2u);
  EXPECT_EQ(app->game().Waiting(1).size(), 1u);
  // And the upgraded database takes writes: a push and a new player.
  auto held = app->game().PushLevels(1, {{3, 700}}, {});
  ASSERT_TRUE(held);
  EXPECT_EQ(app->game().Levels(1).size(), 3u);
  EXPECT_EQ(NewPlayer("new-device"), 3);
}

class PostgresMigration : public Migration {};

TEST_P(PostgresMigration, ThePlayersTableGetsItsVacuumSettings) {
  auto c = Connect(settings);
  c->Prepare("options",
             "SELECT array_to_string(reloptions, ',') FROM pg_class WHERE oid = 'players'::regclass");
  auto options = c->Run("options", {}).rows.at(0).at(0);
  for (const char* expected :
       {"fillfactor=70", "autovacuum_vacuum_scale_factor=0.02", "autovacuum_vacuum_cost_delay=0"})
    EXPECT_NE(options.find(expected), std::string::npos) << options;
}

// A database of a newer server is left alone rather than run with a schema this server does not know.
TEST_P(Migration, ADatabaseNewerThanTheServerIsRefused) {
  auto c = Connect(settings);
  c->Execute("INSERT INTO schema_version (version) VALUES (" + std::to_string(previous + 2) + ")");
  EXPECT_THROW(server::Database::Open(settings), std::runtime_error);
}

SERVER_BACKENDS(Migration);
INSTANTIATE_TEST_SUITE_P(Db, PostgresMigration, testing::Values(Backend::Postgres), BackendName);

}  // namespace
