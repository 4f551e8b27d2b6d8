/*
 * Opens the database and keeps the parts that work on it. Open picks the backend from the address
 * and wraps it in a connect function; the constructor first migrates over one connection, then
 * fills the reader pool and the write queue with connections whose statements are prepared. That
 * order matters, because statements can be prepared only once their tables exist. PostgreSQL gets
 * one more connection, for the vacuumer.
 */
#include "server/storage/Database.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "server/ServerSettings.h"
#include "server/storage/PostgresConnection.h"
#include "server/storage/PostgresVacuumer.h"
#include "server/storage/SqliteCheckpointer.h"
#include "server/storage/SqliteConnection.h"
#include "server/storage/Statements.h"

namespace server {
namespace {

// Enough writers that a commit's fsync overlaps the next batches' statements.
constexpr int kPostgresWriters = 8;

// A SQLite connection whose commits leave their checkpoints to the checkpointer it keeps alive.
class CheckpointedConnection : public SqliteConnection {
 public:
  CheckpointedConnection(const std::string& path, const std::string& synchronous,
                         std::shared_ptr<SqliteCheckpointer> checkpointer)
      : SqliteConnection(path, synchronous), checkpointer_(std::move(checkpointer)) {
    checkpointer_->Serve(*this);
  }
  // This body runs before checkpointer_ is released and before the base class is destroyed, so the
  // commit hook is gone by the time the checkpointer may be.
  ~CheckpointedConnection() override { OnCommit(nullptr); }
  void BetweenWrites() override { checkpointer_->BetweenWrites(*this); }

 private:
  std::shared_ptr<SqliteCheckpointer> checkpointer_;
};

}  // namespace

std::unique_ptr<Database> Database::Open(const ServerSettings& settings) {
  int threads =
      settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency());
  // An explicit connection count wins over the thread count. hardware_concurrency() may return 0
  // when the number is unknown, hence the floor of 1.
  int connections = settings.dbConnections > 0 ? settings.dbConnections : std::max(threads, 1);
  if (settings.database.rfind("postgresql://", 0) == 0 || settings.database.rfind("postgres://", 0) == 0) {
    std::string url = settings.database;
    auto connect = [url] {
      return std::unique_ptr<SqlConnection>(std::make_unique<PostgresConnection>(url));
    };
    return std::make_unique<Database>(SqlDialect::Postgres, connect, connections, kPostgresWriters);
  }
  // An empty setting passes and leaves the choice of file to SqlitePath(); another scheme stops
  // the start instead of being taken for a file name.
  if (!settings.database.empty() && settings.database.rfind("sqlite:", 0) != 0)
    throw std::runtime_error("--database takes postgresql://... or sqlite:PATH");
  std::string path = settings.SqlitePath();
  // SQLite creates a missing database file but not the directory it lies in.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string synchronous = settings.sqliteSynchronous;
  // Shared by the connections it serves, so it stops only once the last of them is closed.
  auto checkpointer = std::make_shared<SqliteCheckpointer>(path, synchronous, settings.sqliteWalPages);
  auto connect = [path, synchronous, checkpointer] {
    auto connection = std::make_unique<CheckpointedConnection>(path, synchronous, checkpointer);
    return std::unique_ptr<SqlConnection>(std::move(connection));
  };
  return std::make_unique<Database>(SqlDialect::Sqlite, connect, connections, 1);
}

Database::Database(SqlDialect dialect, const ConnectionPool::Connect& connect, int readers, int writers)
    : dialect_(dialect) {
  {
    // This connection is closed at the end of the block, before the pools open theirs.
    auto first = connect();
    Migrate(*first, dialect);
  }
  auto prepared = [&connect] {
    auto connection = connect();
    for (const auto& [name, sql] : Statements()) connection->Prepare(name, sql);
    return connection;
  };
  readers_ = std::make_shared<ConnectionPool>(prepared, readers);
  // SQLite has one writer at a time anyway; PostgreSQL takes several side by side.
  writes_ = std::make_unique<WriteQueue>(
      prepared, writers, dialect == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN", kMaxBatch);
  if (dialect == SqlDialect::Postgres) vacuumer_ = std::make_unique<PostgresVacuumer>(connect(), written_);
}

Database::~Database() {
  // Writes already submitted are finished before the vacuumer goes, together with the connection
  // it was given.
  writes_->Close();
  vacuumer_.reset();
}

long Database::Vacuums() const {
  return vacuumer_ ? vacuumer_->Vacuums() : 0;
}

int Database::LatestSchemaVersion(SqlDialect dialect) {
  // The version is the number of steps applied, so new steps go at the end of the list; inserting
  // or removing one would shift the meaning of versions already stored.
  return static_cast<int>(MigrationSteps(dialect).size());
}

int Database::SchemaVersion(SqlConnection& connection) {
  // COALESCE turns the NULL of an empty table into 0, so a new database starts at the first step.
  // The table itself must exist already.
  connection.Prepare("schema_version", "SELECT COALESCE(MAX(version), 0) FROM schema_version");
  return std::stoi(connection.Run("schema_version", {}).rows.at(0).at(0));
}

// Applies the missing steps in one transaction, so a failing step leaves neither a half-changed
// schema nor a wrong version. With 5 steps and stored version 3 it runs steps[3] and steps[4] and
// records versions 4 and 5.
void Database::Migrate(SqlConnection& connection, SqlDialect dialect) {
  const auto& steps = MigrationSteps(dialect);
  // IMMEDIATE takes SQLite's write lock before the version is read; otherwise two processes could
  // read the same version and both set out to migrate.
  connection.Execute(dialect == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
  try {
    // Several servers starting at once on one PostgreSQL: one migrates, the others wait and find it done.
    if (dialect == SqlDialect::Postgres) connection.Execute("SELECT pg_advisory_xact_lock(7720201)");
    connection.Execute("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    int version = SchemaVersion(connection);
    if (version > static_cast<int>(steps.size()))
      throw std::runtime_error("the database has schema version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(steps.size()));
    for (int v = version; v < static_cast<int>(steps.size()); ++v) {
      connection.Execute(steps[static_cast<std::size_t>(v)]);
      connection.Execute("INSERT INTO schema_version (version) VALUES (" + std::to_string(v + 1) + ")");
    }
    connection.Execute("COMMIT");
  } catch (...) {
    // A failing rollback is swallowed so that the caller gets the error that caused it.
    try {
      connection.Execute("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
}

}  // namespace server
