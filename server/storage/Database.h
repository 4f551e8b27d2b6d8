#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "server/storage/ConnectionPool.h"
#include "server/storage/Migrations.h"

namespace server {

struct ServerSettings;

// The database of the server, SQLite or PostgreSQL: brings the schema up to date when it opens,
// prepares every statement on every connection and runs work as transactions.
class Database {
 public:
  // SQLite in the data directory unless the settings name a PostgreSQL address.
  static std::unique_ptr<Database> Open(const ServerSettings& settings);
  Database(SqlDialect dialect, const ConnectionPool::Connect& connect, int readers, int writers);

  // `work(connection)` inside one transaction, committed when it returns and rolled back when it
  // throws. SQLite has one writer connection, so writes queue here rather than in SQLite's lock.
  template <class Work>
  auto Write(Work&& work) {
    auto connection = writers_->Take();
    return Transact(*connection, work, dialect_ == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
  }
  // Reads that see one snapshot.
  template <class Work>
  auto Read(Work&& work) {
    auto connection = readers_->Take();
    return Transact(*connection, work, "BEGIN");
  }

  SqlDialect dialect() const { return dialect_; }
  static int SchemaVersion(SqlConnection& connection);
  static int LatestSchemaVersion(SqlDialect dialect);

 private:
  template <class Work>
  static auto Transact(SqlConnection& connection, Work& work, const char* begin) {
    connection.Execute(begin);
    try {
      if constexpr (std::is_void_v<decltype(work(connection))>) {
        work(connection);
        connection.Execute("COMMIT");
      } else {
        auto result = work(connection);
        connection.Execute("COMMIT");
        return result;
      }
    } catch (...) {
      try {
        connection.Execute("ROLLBACK");
      } catch (...) {
      }
      throw;
    }
  }
  static void Migrate(SqlConnection& connection, SqlDialect dialect);

  SqlDialect dialect_;
  std::shared_ptr<ConnectionPool> readers_;
  std::shared_ptr<ConnectionPool> writers_;
};

}  // namespace server
