#include "server/storage/SqliteCheckpointer.h"

#include <algorithm>

#include "server/storage/SqliteConnection.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, const std::string& synchronous,
                                       int restartAtPages)
    : restartAtPages_(std::max(restartAtPages, kWakeAtPages)),
      own_(std::make_unique<SqliteConnection>(path, synchronous)),
      thread_([this] { Run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SqliteCheckpointer::Serve(SqliteConnection& connection) {
  connection.OnCommit([this](SqliteConnection&, int walPages) {
    walPages_.store(walPages, std::memory_order_relaxed);
    if (walPages >= kWakeAtPages) Wake();
  });
}

void SqliteCheckpointer::BetweenWrites(SqliteConnection& writer) {
  if (!restartDue_.load(std::memory_order_acquire)) {
    if (walPages_.load(std::memory_order_relaxed) < 2 * restartAtPages_) return;
    // The rounds have not caught up: on a busy disk one can take seconds, while the writer appends
    // hundreds of megabytes. The writer stops appending, lets the round in progress end, and copies the
    // rest itself: a long pause, but the WAL keeps its bound.
    std::unique_lock lock(mutex_);
    roundDone_.wait(lock, [this] { return !running_; });
    // Keeps this thread from starting another round until the writer is done.
    restartDue_.store(true, std::memory_order_release);
    copied_ = 0;
  }
  writer.CheckpointToRestart();
  // Should readers have kept the WAL from restarting, the writer's next commits wake this thread again.
  restartDue_.store(false, std::memory_order_release);
}

long SqliteCheckpointer::Checkpoints() const {
  std::lock_guard lock(mutex_);
  return done_;
}

void SqliteCheckpointer::Wake() {
  if (restartDue_.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(mutex_);
    if (pending_) return;
    pending_ = true;
  }
  wake_.notify_one();
}

void SqliteCheckpointer::EndRound() {
  running_ = false;
  roundDone_.notify_all();
}

void SqliteCheckpointer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (stop_) return;
    pending_ = false;
    if (restartDue_.load(std::memory_order_acquire)) continue;
    running_ = true;
    lock.unlock();
    auto frames = own_->Checkpoint();
    lock.lock();
    EndRound();
    ++done_;
    if (frames.log < restartAtPages_ || frames.copied < 0) continue;
    bool progressed = frames.copied > copied_;
    copied_ = frames.copied;
    int left = walPages_.load(std::memory_order_relaxed) - frames.copied;
    if (left > kPauseForPages && frames.log < 2 * restartAtPages_) {
      // Another round at once: it has only the frames of this one's time to copy, so each round is
      // shorter than the one before, until what is left is small enough for a pause. Readers pinning old
      // frames stop the progress; the next commit then tries again.
      if (progressed) pending_ = true;
      continue;
    }
    // The restart flushes the WAL to disk before its copy; flushed here, off the writer's time, what it
    // still has to flush is the frames of a batch or two.
    running_ = true;
    lock.unlock();
    own_->SyncWal();
    lock.lock();
    EndRound();
    restartDue_.store(true, std::memory_order_release);
    copied_ = 0;
  }
}

}  // namespace server
