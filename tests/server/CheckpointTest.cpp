// The database's upkeep under writes. SQLite: the WAL is copied back into the database file by the
// checkpointer thread, not by the writer's commits, and starts afresh under writes that never pause, with
// nothing acknowledged missing afterwards. PostgreSQL: the server vacuums the players table itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/Database.h"
#include "server/storage/GameStore.h"
#include "server/storage/PostgresVacuumer.h"
#include "server/storage/SqliteCheckpointer.h"
#include "tests/server/ServerFixture.h"

namespace {

using server::SqlConnection;

class Checkpoint : public ServerTest {
 protected:
  void Adjust(server::ServerSettings& s) override { s.sqliteWalPages = kRestartAt; }
  static constexpr int kRestartAt = 1000;

  // Queues `writes` events of about a page each at once, so that the writer never waits for work; the
  // futures tell when each is committed.
  std::vector<std::future<std::exception_ptr>> WriteEvents(int writes) {
    std::vector<std::future<std::exception_ptr>> committed;
    for (int i = 0; i < writes; ++i) {
      auto done = std::make_shared<std::promise<std::exception_ptr>>();
      committed.push_back(done->get_future());
      app->database().WriteAsync(
          i,
          [this, i](SqlConnection& c) {
            c.Run("insert_event", {std::int64_t{i}, std::string("upkeep"), text + std::to_string(i)});
            return i;
          },
          [done](std::optional<int>, std::exception_ptr e) { done->set_value(e); });
    }
    return committed;
  }

  const std::string text = std::string(3000, 'w');
};

TEST_P(Checkpoint, TheWalIsCopiedIntoTheDatabaseFileWhileWritesGoOn) {
  auto file = dir.Path() / "tellimoor.sqlite";
  auto before = std::filesystem::file_size(file);
  // Twice the pages that wake the checkpointer, in batches of many commits.
  const int writes = 2 * server::SqliteCheckpointer::kWakeAtPages;
  std::int64_t events = app->game().Count("events");
  for (auto& committed : WriteEvents(writes)) ASSERT_EQ(committed.get(), nullptr);
  EXPECT_EQ(app->game().Count("events"), events + writes);
  // The database file itself grows only by checkpoints. The checkpointer runs on its own thread, so the
  // test waits for it, for a while at most.
  auto grown = [&] { return std::filesystem::file_size(file) >= before + writes * text.size() / 2; };
  for (int i = 0; i < 200 && !grown(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(grown()) << std::filesystem::file_size(file) << " bytes";
}

TEST_P(Checkpoint, TheWalRestartsUnderWritesThatNeverPause) {
  auto wal = dir.Path() / "tellimoor.sqlite-wal";
  // Sixteen times the WAL pages at which it restarts.
  const int writes = 16 * kRestartAt;
  std::int64_t events = app->game().Count("events");
  auto committed = WriteEvents(writes);
  std::uintmax_t longest = 0;
  for (int i = 0; i < writes; ++i) {
    ASSERT_EQ(committed[static_cast<std::size_t>(i)].get(), nullptr);
    if (i % 100 == 0) longest = std::max(longest, std::filesystem::file_size(wal));
  }
  EXPECT_EQ(app->game().Count("events"), events + writes);
  // Never restarted, the WAL would hold every write's page; the file keeps the longest it has been.
  EXPECT_LT(longest, static_cast<std::uintmax_t>(writes) * 4096 / 2);
}

INSTANTIATE_TEST_SUITE_P(Db, Checkpoint, testing::Values(Backend::Sqlite), BackendName);

class Vacuum : public ServerTest {};

// The players table is vacuumed by the server after enough writes, not left to autovacuum's round.
TEST_P(Vacuum, ThePlayersTableIsVacuumedAfterEnoughWrites) {
  std::int64_t id = NewPlayer("vacuumed");
  const long writes = server::PostgresVacuumer::kVacuumAfterWrites;
  std::vector<std::promise<std::exception_ptr>> done(static_cast<std::size_t>(writes));
  for (long i = 0; i < writes; ++i)
    app->database().WriteAsync(
        id,
        [id, i](SqlConnection& c) {
          return c
              .Run("update_player",
                   {id, nullptr, nullptr, nullptr, std::int64_t{i}, std::int64_t{i}, nullptr, nullptr})
              .changed;
        },
        [&done, i](std::optional<std::int64_t>, std::exception_ptr e) {
          done[static_cast<std::size_t>(i)].set_value(e);
        });
  for (auto& d : done) ASSERT_EQ(d.get_future().get(), nullptr);
  for (int i = 0; i < 200 && app->database().Vacuums() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GT(app->database().Vacuums(), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, Vacuum, testing::Values(Backend::Postgres), BackendName);

}  // namespace
