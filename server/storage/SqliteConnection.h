#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "server/storage/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// A connection to one SQLite file in WAL mode, so readers never wait for the writer.
class SqliteConnection : public SqlConnection {
 public:
  // `synchronous` is NORMAL (a commit survives the process being killed) or FULL (also the machine
  // losing power, at one disk flush per commit).
  SqliteConnection(const std::string& path, const std::string& synchronous);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Execute(const std::string& sql) override;
  void Prepare(const std::string& name, const std::string& sql) override;
  SqlResult Run(const std::string& name, const std::vector<SqlValue>& params) override;

  // Called after each commit that wrote, with the pages now in the WAL; it takes the place of SQLite's
  // automatic checkpoint on this connection.
  using CommitHook = std::function<void(SqliteConnection&, int walPages)>;
  void OnCommit(CommitHook hook);
  // What a checkpoint found: the frames in the WAL and how many of them are now in the database file
  // (-1 each when another checkpoint was running).
  struct WalFrames {
    int log = -1;
    int copied = -1;
  };
  // A passive checkpoint: copies what it can of the WAL into the database file without waiting for
  // readers or the writer.
  WalFrames Checkpoint();
  // Copies all of the WAL and waits, a few milliseconds at most, for the readers of its frames to
  // finish, so that the next write starts the WAL afresh from its first frame. Holds the write lock
  // throughout: only for a connection whose own thread is the one writer.
  WalFrames CheckpointToRestart();
  // Flushes the WAL file to disk, as a checkpoint would before copying it.
  void SyncWal();

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  static int CallHook(void* self, sqlite3* db, const char* name, int walPages);

  sqlite3* db_ = nullptr;
  CommitHook hook_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace server
