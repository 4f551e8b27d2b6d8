/*
 * Lends connections as Lease objects: Take moves one out of the free list, and the lease's
 * destructor gives it back, also when the borrower throws. A lease refers to its pool, so the pool
 * must outlive it.
 */
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/storage/SqlConnection.h"

namespace server {

// A fixed set of connections lent to one request at a time.
class ConnectionPool {
 public:
  using Connect = std::function<std::unique_ptr<SqlConnection>()>;
  ConnectionPool(const Connect& connect, int size);

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease() { pool_.Return(std::move(connection_)); }
    // Deleting the copy also rules out moves, so one lease returns its connection once; Take can
    // still return a Lease because it is built directly in the caller's place.
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqlConnection& operator*() const { return *connection_; }
    SqlConnection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<SqlConnection> connection_;
  };

  // Waits for a free connection.
  Lease Take();

 private:
  void Return(std::unique_ptr<SqlConnection> connection);

  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<SqlConnection>> free_;
};

}  // namespace server
