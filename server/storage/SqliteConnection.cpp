#include "server/storage/SqliteConnection.h"

#include <sqlite3.h>

#include <chrono>
#include <regex>
#include <stdexcept>
#include <thread>

namespace server {
namespace {

constexpr int kBusyTimeoutMs = 10000;

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, const std::string& synchronous) {
  // SQLite counts every allocation under one process-wide mutex, which the reader threads then
  // queue on; nothing here reads the counts. Only possible before SQLite's first use.
  static const bool quiet = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)quiet;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  Execute("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=" +
          std::string(synchronous == "FULL" ? "FULL" : "NORMAL") + ";");
}

SqliteConnection::~SqliteConnection() {
  for (auto& [name, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteConnection::Fail(const std::string& what) const {
  throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
}

void SqliteConnection::Execute(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + why + " in: " + sql.substr(0, 80));
  }
}

void SqliteConnection::Prepare(const std::string& name, const std::string& sql) {
  // SQLite numbers parameters ?1, ?2...; "$1" would be a named parameter numbered by first use.
  static const std::regex dollar(R"(\$(\d+))");
  std::string text = std::regex_replace(sql, dollar, "?$1");
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    Fail("cannot prepare " + name);
  statements_[name] = stmt;
}

void SqliteConnection::OnCommit(CommitHook hook) {
  hook_ = std::move(hook);
  sqlite3_wal_hook(db_, hook_ ? &SqliteConnection::CallHook : nullptr, this);
}

int SqliteConnection::CallHook(void* self, sqlite3*, const char*, int walPages) {
  auto* connection = static_cast<SqliteConnection*>(self);
  connection->hook_(*connection, walPages);
  return SQLITE_OK;
}

SqliteConnection::WalFrames SqliteConnection::Checkpoint() {
  // SQLITE_BUSY only means another checkpoint is running; the next one takes up the rest.
  WalFrames frames;
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames.log, &frames.copied);
  return frames;
}

namespace {

// The busy handler of a restarting checkpoint. SQLite's own (the busy timeout) sleeps 1, 2, 5, 10...
// milliseconds between tries, while the readers in the way finish in well under one, and every write
// waits meanwhile. Gives up after 20 ms: the WAL then restarts on a later try.
int ShortWait(void* deadline, int) {
  if (std::chrono::steady_clock::now() >= *static_cast<std::chrono::steady_clock::time_point*>(deadline))
    return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(100));
  return 1;
}

}  // namespace

SqliteConnection::WalFrames SqliteConnection::CheckpointToRestart() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  sqlite3_busy_handler(db_, &ShortWait, &deadline);
  WalFrames frames;
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, &frames.log, &frames.copied);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return frames;
}

void SqliteConnection::SyncWal() {
  sqlite3_file* wal = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal &&
      wal->pMethods)
    wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
}

SqlResult SqliteConnection::Run(const std::string& name, const std::vector<SqlValue>& params) {
  auto it = statements_.find(name);
  if (it == statements_.end()) throw std::logic_error("no statement " + name);
  sqlite3_stmt* stmt = it->second;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  for (std::size_t i = 0; i < params.size(); ++i) {
    int index = static_cast<int>(i + 1);
    if (auto* n = std::get_if<std::int64_t>(&params[i])) {
      sqlite3_bind_int64(stmt, index, *n);
    } else if (auto* s = std::get_if<std::string>(&params[i])) {
      sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_null(stmt, index);
    }
  }
  SqlResult result;
  int columns = sqlite3_column_count(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto& row = result.rows.emplace_back(columns);
    for (int c = 0; c < columns; ++c) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      if (text) row[c].assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
    }
  }
  if (rc != SQLITE_DONE) {
    std::string why = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    throw std::runtime_error("sqlite " + name + ": " + why);
  }
  result.changed = sqlite3_changes(db_);
  sqlite3_reset(stmt);
  return result;
}

}  // namespace server
