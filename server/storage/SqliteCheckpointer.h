#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace server {

class SqliteConnection;

// Copies the WAL back into the database file on a thread of its own. Left to SQLite, the commit that
// fills the WAL past its threshold does the copy itself, with two disk flushes, while every write queued
// behind it waits: the long tail of a push's latency. Here the writer only wakes this thread, whose
// passive checkpoint takes no lock the writer needs. A commit is as durable either way: it is in the
// WAL before it is acknowledged.
class SqliteCheckpointer {
 public:
  // WAL pages after a commit that wake the checkpointer (SQLite's own threshold).
  static constexpr int kWakeAtPages = 1000;
  // Pages past which the committing writer checkpoints itself, as SQLite would: should this thread fall
  // behind (readers pinning old frames), the WAL still stays bounded.
  static constexpr int kWriterChecksAtPages = 20000;

  SqliteCheckpointer(const std::string& path, const std::string& synchronous);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Makes `connection`'s commits hand their checkpoints to this thread. The connection must not outlive
  // the checkpointer.
  void Serve(SqliteConnection& connection);
  // Checkpoints run so far (each one possibly partial).
  long Checkpoints() const;

 private:
  void Wake();
  void Run();

  std::unique_ptr<SqliteConnection> own_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool pending_ = false;
  bool stop_ = false;
  long done_ = 0;
  std::thread thread_;
};

}  // namespace server
