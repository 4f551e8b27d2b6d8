#pragma once
#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "server/storage/ConnectionPool.h"
#include "server/storage/Migrations.h"
#include "server/storage/WriteQueue.h"

namespace server {

struct ServerSettings;
class PostgresVacuumer;

// The database of the server, SQLite or PostgreSQL: brings the schema up to date when it opens,
// prepares every statement on every connection and runs work as transactions.
class Database {
 public:
  // SQLite in the data directory unless the settings name a PostgreSQL address.
  static std::unique_ptr<Database> Open(const ServerSettings& settings);
  Database(SqlDialect dialect, const ConnectionPool::Connect& connect, int readers, int writers);

  ~Database();

  // `work(connection)` inside a transaction, committed before this returns and rolled back when it
  // throws. Writes go through the group commit of the write queue and may share their transaction
  // with other writes (whose work runs before or after, never interleaved); a write that throws is
  // retried alone, so it never takes the others down with it.
  template <class Work>
  auto Write(Work&& work) {
    return Write(0, std::forward<Work>(work));
  }
  // The same for the writes of one player, `key`, which stay in order with its WriteAsync.
  template <class Work>
  auto Write(std::int64_t key, Work&& work) {
    using Result = decltype(work(std::declval<SqlConnection&>()));
    std::promise<void> finished;
    auto committed = finished.get_future();
    if constexpr (std::is_void_v<Result>) {
      Submit(
          key, [&](SqlConnection& c) { work(c); }, finished);
      committed.get();
    } else {
      std::optional<Result> result;
      Submit(
          key, [&](SqlConnection& c) { result.emplace(work(c)); }, finished);
      committed.get();
      return std::move(*result);
    }
  }
  // The same without waiting: `done(result, error)` is called on a writer thread once the write
  // committed (error null) or failed. Writes of one `key` (a player) keep their order.
  template <class Work, class Done>
  void WriteAsync(std::int64_t key, Work work, Done done) {
    using Result = decltype(work(std::declval<SqlConnection&>()));
    auto result = std::make_shared<std::optional<Result>>();
    written_.fetch_add(1, std::memory_order_relaxed);
    writes_->Submit({key,
                     [work = std::move(work), result](SqlConnection& c) mutable { result->emplace(work(c)); },
                     [done = std::move(done), result](std::exception_ptr error) mutable {
                       done(std::move(*result), error);
                     }});
  }
  // Finishes the writes already submitted; later ones fail.
  void CloseWrites() { writes_->Close(); }
  // Reads that see one snapshot.
  template <class Work>
  auto Read(Work&& work) {
    auto connection = readers_->Take();
    return Transact(*connection, work, "BEGIN");
  }

  SqlDialect dialect() const { return dialect_; }
  // Vacuums of the players table the server ran itself (PostgreSQL only).
  long Vacuums() const;
  // Writes one transaction takes at most, so that the first of them is not kept waiting too long.
  static constexpr std::size_t kMaxBatch = 256;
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
  template <class Work>
  void Submit(std::int64_t key, Work work, std::promise<void>& finished) {
    written_.fetch_add(1, std::memory_order_relaxed);
    writes_->Submit({key, std::move(work), [&finished](std::exception_ptr error) {
                       if (error)
                         finished.set_exception(error);
                       else
                         finished.set_value();
                     }});
  }

  SqlDialect dialect_;
  std::shared_ptr<ConnectionPool> readers_;
  std::unique_ptr<WriteQueue> writes_;
  // Writes submitted so far, which tell the vacuumer when the players table is due.
  std::atomic<long> written_{0};
  std::unique_ptr<PostgresVacuumer> vacuumer_;
};

}  // namespace server
