#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/storage/SqlConnection.h"

namespace server {

// Vacuums the players table every so many writes, on a thread and a connection of its own.
//
// Every level push gives its player a new row version and, the star and coin totals changing, new
// entries in those indexes (no HOT update then). Autovacuum comes by once a minute at most (its naptime,
// a setting of the whole cluster, not of a table): by then a busy minute has left hundreds of thousands
// of dead rows, which every rank count reads past, in a table that stays that large afterwards. Vacuumed
// every few thousand writes, the table stays a few dozen pages long, its freed space taken by the next
// row versions.
class PostgresVacuumer {
 public:
  // Writes between two vacuums: a few thousand, or a tenth of the players when that is more, so that a
  // large table is not scanned over and over for a small share of dead rows.
  static constexpr long kVacuumAfterWrites = 4000;
  static constexpr double kVacuumAfterShare = 0.1;
  static constexpr std::chrono::milliseconds kLookEvery{100};

  // `writes` counts the writes so far; it must outlive the vacuumer.
  PostgresVacuumer(std::unique_ptr<SqlConnection> connection, const std::atomic<long>& writes);
  ~PostgresVacuumer();
  PostgresVacuumer(const PostgresVacuumer&) = delete;
  PostgresVacuumer& operator=(const PostgresVacuumer&) = delete;

  long Vacuums() const;

 private:
  void Run();

  std::unique_ptr<SqlConnection> connection_;
  const std::atomic<long>& writes_;
  mutable std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  long vacuums_ = 0;
  std::thread thread_;
};

}  // namespace server
