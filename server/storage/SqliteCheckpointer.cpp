#include "server/storage/SqliteCheckpointer.h"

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
    if (walPages >= kWriterChecksAtPages)
      c.Checkpoint();
    else if (walPages >= kWakeAtPages)
      Wake();
  });
}

long SqliteCheckpointer::Checkpoints() const {
  std::lock_guard lock(mutex_);
  return done_;
}

void SqliteCheckpointer::Wake() {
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
    lock.unlock();
    own_->Checkpoint();
    lock.lock();
    ++done_;
  }
}

}  // namespace server
