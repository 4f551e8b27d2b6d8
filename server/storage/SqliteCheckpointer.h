#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace server {

class SqliteConnection;

// Copies the WAL back into the database file on a thread of its own, and has it start afresh from its
// first frame now and then, so that it stays bounded under writes that never pause.
//
// Left to SQLite, the commit that fills the WAL past its threshold does the copy itself, with two disk
// flushes, while every write queued behind it waits. Here the writer only wakes this thread, whose
// passive checkpoint takes no lock the writer needs. But a passive checkpoint copies only the frames
// there were when it began; with the writer appending meanwhile, it never reaches the WAL's end, and
// only a WAL copied to its end can restart. So once the WAL is long, this thread runs passive rounds
// back to back, each with less to copy than the one before, and when one has left little behind it, the
// writer itself, between two of its transactions, copies that little and waits for the readers of old
// frames (a RESTART checkpoint): a pause of the two disk flushes, a few milliseconds, about once a
// second at full load. A commit is as durable either way: it is in the WAL before it is acknowledged.
class SqliteCheckpointer {
 public:
  // WAL pages after a commit that wake the checkpointer (SQLite's own threshold).
  static constexpr int kWakeAtPages = 1000;
  // Pages at most left to copy for which the writer pauses to restart the WAL; with more, this thread
  // first runs another passive round.
  static constexpr int kPauseForPages = 500;

  // The WAL restarts once past `restartAtPages`, and at twice that whatever is left to copy, should the
  // rounds not catch up (a disk busy with other work): the writer then stops until it has restarted the
  // WAL itself, so the WAL holds at most twice `restartAtPages` and one transaction.
  SqliteCheckpointer(const std::string& path, const std::string& synchronous, int restartAtPages);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Makes `connection`'s commits hand their checkpoints to this thread. The connection must not outlive
  // the checkpointer.
  void Serve(SqliteConnection& connection);
  // Called by the one writer between its transactions, on its own connection: restarts the WAL when
  // that is due, or when the WAL has reached its bound (after waiting for a round in progress).
  void BetweenWrites(SqliteConnection& writer);
  // Checkpoints run so far (each one possibly partial).
  long Checkpoints() const;

 private:
  void Wake();
  void Run();
  // With mutex_ held.
  void EndRound();

  const int restartAtPages_;
  std::unique_ptr<SqliteConnection> own_;
  // Frames in the WAL after the latest commit; the frames copied by the latest passive round.
  std::atomic<int> walPages_{0};
  int copied_ = 0;
  // Set by this thread, cleared by the writer once it restarted the WAL; this thread runs no
  // checkpoint meanwhile, as that would keep the writer's from taking the checkpoint lock.
  std::atomic<bool> restartDue_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable roundDone_;
  bool pending_ = false;
  // A checkpoint or a flush of this thread's is under way (the lock is not held meanwhile).
  bool running_ = false;
  bool stop_ = false;
  long done_ = 0;
  std::thread thread_;
};

}  // namespace server
