/*
 * Keeps idle connections in a list under one mutex: Take sleeps while the list is empty, and
 * Return puts a connection back and wakes one sleeper.
 */
#include "server/storage/ConnectionPool.h"

namespace server {

ConnectionPool::ConnectionPool(const Connect& connect, int size) {
  // At least one connection, since Take on an empty pool would wait forever.
  for (int i = 0; i < std::max(size, 1); ++i) free_.push_back(connect());
}

ConnectionPool::Lease ConnectionPool::Take() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !free_.empty(); });
  auto connection = std::move(free_.back());
  free_.pop_back();
  return Lease(*this, std::move(connection));
}

void ConnectionPool::Return(std::unique_ptr<SqlConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

}  // namespace server
