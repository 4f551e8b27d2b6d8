#include "server/storage/PostgresVacuumer.h"

#include <algorithm>
#include <string>

namespace server {

PostgresVacuumer::PostgresVacuumer(std::unique_ptr<SqlConnection> connection, const std::atomic<long>& writes)
    : connection_(std::move(connection)), writes_(writes) {
  connection_->Prepare("players_estimate", "SELECT reltuples FROM pg_class WHERE oid = 'players'::regclass");
  thread_ = std::thread([this] { Run(); });
}

PostgresVacuumer::~PostgresVacuumer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  thread_.join();
}

long PostgresVacuumer::Vacuums() const {
  std::lock_guard lock(mutex_);
  return vacuums_;
}

void PostgresVacuumer::Run() {
  long vacuumedAt = writes_.load(std::memory_order_relaxed);
  long due = kVacuumAfterWrites;
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, kLookEvery, [this] { return stopping_; })) {
    long writes = writes_.load(std::memory_order_relaxed);
    if (writes - vacuumedAt < due) continue;
    vacuumedAt = writes;
    lock.unlock();
    try {
      // SKIP_LOCKED: another server on the same database may be vacuuming it just now.
      connection_->Execute("VACUUM (SKIP_LOCKED) players");
      // The vacuum just counted the rows.
      auto players = connection_->Run("players_estimate", {}).rows.at(0).at(0);
      due = std::max(kVacuumAfterWrites, static_cast<long>(std::stod(players) * kVacuumAfterShare));
      lock.lock();
      ++vacuums_;
    } catch (...) {
      // A lost connection costs only this vacuum; autovacuum still comes by.
      lock.lock();
    }
  }
}

}  // namespace server
