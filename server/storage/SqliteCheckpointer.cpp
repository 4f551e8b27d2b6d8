#include "server/storage/SqliteCheckpointer.h"

#include <algorithm>

#include "server/storage/SqliteConnection.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, const std::string& synchronous)
    : own_(std::make_unique<SqliteConnection>(path, synchronous)), thread_([this] { Run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SqliteCheckpointer::Serve(SqliteConnection& connection) {
  connection.OnCommit([this](SqliteConnection& c, int walPages) {
    walPages_.store(walPages, std::memory_order_relaxed);
    if (walPages >= kWriterChecksAtPages)
      c.Checkpoint();
    else if (walPages >= kWakeAtPages)
      Wake();
  });
}

void SqliteCheckpointer::BetweenWrites(SqliteConnection& writer) {
  if (!restartDue_.load(std::memory_order_acquire)) return;
  int left = walPages_.load(std::memory_order_relaxed) - copied_.load(std::memory_order_relaxed);
  // Fallen behind again since this thread asked (a slow disk, a burst of writes): another passive round
  // first, so the pause stays short. Either way the writer's next commit wakes this thread again while
  // the WAL is long.
  if (left <= 2 * PauseFor(walPages_.load(std::memory_order_relaxed))) writer.CheckpointToRestart();
  restartDue_.store(false, std::memory_order_release);
}

long SqliteCheckpointer::Checkpoints() const {
  std::lock_guard lock(mutex_);
  return done_;
}

int SqliteCheckpointer::PauseFor(int walPages) {
  return kPauseForPages * std::max(1, walPages / kRestartAtPages);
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

void SqliteCheckpointer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (stop_) return;
    pending_ = false;
    if (restartDue_.load(std::memory_order_acquire)) continue;
    lock.unlock();
    auto frames = own_->Checkpoint();
    lock.lock();
    ++done_;
    if (frames.log < kRestartAtPages || frames.copied < 0) continue;
    copied_.store(frames.copied, std::memory_order_relaxed);
    int left = walPages_.load(std::memory_order_relaxed) - frames.copied;
    // With more left, the next commit wakes this thread for another round, which has less to copy.
    if (left > PauseFor(frames.log)) continue;
    // The restart flushes the WAL to disk before its copy; flushed here, off the writer's time, what it
    // still has to flush is the frames of a batch or two.
    lock.unlock();
    own_->SyncWal();
    lock.lock();
    restartDue_.store(true, std::memory_order_release);
  }
}

}  // namespace server
