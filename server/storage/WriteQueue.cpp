/*
 * Each writer thread takes up to maxBatch_ waiting jobs from its own queue, sorts them by key and
 * runs them in one transaction, falling back to a transaction per job when that fails. Submit only
 * touches the queue under its mutex; the connection is used by its writer thread alone once the
 * threads run.
 */
#include "server/storage/WriteQueue.h"

#include <algorithm>
#include <stdexcept>

namespace server {
namespace {

void RollBack(SqlConnection& c) {
  try {
    c.Execute("ROLLBACK");
  } catch (...) {
  }
}

}  // namespace

WriteQueue::WriteQueue(const Connect& connect, int writers, std::string begin, std::size_t maxBatch)
    : begin_(std::move(begin)), maxBatch_(std::max<std::size_t>(maxBatch, 1)) {
  // At least one writer, as Submit divides by their number.
  for (int i = 0; i < std::max(writers, 1); ++i) {
    auto w = std::make_unique<Writer>();
    w->connection = connect();
    writers_.push_back(std::move(w));
  }
  // Threads start only after every connection is open, so a connect() that throws leaves none
  // running.
  for (auto& w : writers_) w->thread = std::thread([this, &w = *w] { Run(w); });
}

WriteQueue::~WriteQueue() {
  Close();
}

void WriteQueue::Submit(Job job) {
  // Unsigned, so that a negative key still gives a valid index.
  auto slot = static_cast<std::uint64_t>(job.key) % writers_.size();
  Writer& w = *writers_[slot];
  {
    std::lock_guard lock(w.mutex);
    if (!w.closed) {
      w.jobs.push_back(std::move(job));
      w.ready.notify_one();
      return;
    }
  }
  job.done(std::make_exception_ptr(std::runtime_error("the database is closed")));
}

void WriteQueue::Close() {
  for (auto& w : writers_) {
    {
      std::lock_guard lock(w->mutex);
      w->closed = true;
    }
    w->ready.notify_all();
  }
  for (auto& w : writers_)
    if (w->thread.joinable()) w->thread.join();
}

void WriteQueue::Run(Writer& w) {
  std::vector<Job> batch;
  for (;;) {
    w.connection->BetweenWrites();
    {
      std::unique_lock lock(w.mutex);
      w.ready.wait(lock, [&] { return !w.jobs.empty() || w.closed; });
      // Closed but not empty goes on: the queue is drained before the thread ends.
      if (w.jobs.empty()) return;
      while (!w.jobs.empty() && batch.size() < maxBatch_) {
        batch.push_back(std::move(w.jobs.front()));
        w.jobs.pop_front();
      }
    }
    // Rows are locked in key order, so batches of two servers on one PostgreSQL cannot deadlock.
    std::stable_sort(batch.begin(), batch.end(), [](const Job& a, const Job& b) { return a.key < b.key; });
    // After a failure the jobs run again in Alone, so a job's work must bear being called twice;
    // done is called once.
    if (Together(*w.connection, batch)) {
      for (auto& job : batch) job.done(nullptr);
    } else {
      // One bad job must not cost the others their writes: each again in a transaction of its own.
      for (auto& job : batch) Alone(*w.connection, job);
    }
    batch.clear();
  }
}

bool WriteQueue::Together(SqlConnection& c, std::vector<Job>& batch) {
  try {
    c.Execute(begin_);
  } catch (...) {
    return false;
  }
  try {
    for (auto& job : batch) job.work(c);
    c.Execute("COMMIT");
    return true;
  } catch (...) {
    RollBack(c);
    return false;
  }
}

void WriteQueue::Alone(SqlConnection& c, Job& job) {
  std::exception_ptr error;
  try {
    c.Execute(begin_);
    try {
      job.work(c);
      c.Execute("COMMIT");
    } catch (...) {
      RollBack(c);
      throw;
    }
  } catch (...) {
    error = std::current_exception();
  }
  job.done(error);
}

}  // namespace server
