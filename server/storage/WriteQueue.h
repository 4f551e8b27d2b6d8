#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/SqlConnection.h"

namespace server {

// Group commit: writes wait in queues, and a writer thread per queue runs all that are waiting in one
// transaction, commits it, and only then tells each of them. One commit (one WAL append, one fsync)
// pays for a whole batch. Jobs are spread over the queues by their key, so the writes of one player
// always go through one queue, in the order they came.
class WriteQueue {
 public:
  struct Job {
    std::int64_t key = 0;
    std::function<void(SqlConnection&)> work;
    // Called on the writer thread once the job's transaction committed (nullptr) or failed.
    std::function<void(std::exception_ptr)> done;
  };
  using Connect = std::function<std::unique_ptr<SqlConnection>()>;

  WriteQueue(const Connect& connect, int writers, std::string begin, std::size_t maxBatch);
  ~WriteQueue();
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  void Submit(Job job);
  // Finishes every job already submitted and stops the writers; later jobs fail at once.
  void Close();

 private:
  struct Writer {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> jobs;
    bool closed = false;
    std::unique_ptr<SqlConnection> connection;
    std::thread thread;
  };
  void Run(Writer& writer);
  // Everything in one transaction; false when it failed and nothing of it is kept.
  bool Together(SqlConnection& c, std::vector<Job>& batch);
  void Alone(SqlConnection& c, Job& job);

  std::string begin_;
  std::size_t maxBatch_;
  std::vector<std::unique_ptr<Writer>> writers_;
};

}  // namespace server
