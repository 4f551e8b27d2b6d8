// The database's upkeep under writes. SQLite: the WAL is copied back into the database file by the
// checkpointer thread, not by the writer's commits, and starts afresh under writes that never pause, with
// nothing acknowledged missing afterwards. PostgreSQL: the server vacuums the players table itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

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

  // Queues `writes` events at once and waits for them all, checking that each is committed and counted.
  // `longest`: the longest the WAL has been meanwhile (its file keeps that length).
  void WriteWithoutPause(int writes, std::uintmax_t& longest) {
    auto wal = dir.Path() / "tellimoor.sqlite-wal";
    std::int64_t events = app->game().Count("events");
    auto committed = WriteEvents(writes);
    for (int i = 0; i < writes; ++i) {
      ASSERT_EQ(committed[static_cast<std::size_t>(i)].get(), nullptr);
      if (i % 50 == 0) longest = std::max(longest, std::filesystem::file_size(wal));
    }
    EXPECT_EQ(app->game().Count("events"), events + writes);
  }

  // The writer stops at twice the restart size whatever the disk's speed, so past that the WAL holds at
  // most one transaction of a batch of writes (a page each and the index pages they touch).
  static constexpr std::uintmax_t kWalBound =
      (2 * kRestartAt + 2 * server::Database::kMaxBatch) * (4096 + 24);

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

// Never restarted, the WAL would hold every write's page.
TEST_P(Checkpoint, TheWalRestartsUnderWritesThatNeverPause) {
  std::uintmax_t longest = 0;
  WriteWithoutPause(16 * kRestartAt, longest);
  EXPECT_LE(longest, kWalBound);
}

// A disk busy with other work: every write to a database file (not to its WAL) takes a while, so the
// checkpointer's rounds, which copy the WAL into the database file, fall far behind the writer. Installed
// as SQLite's default file system for the life of the fixture, around the server's own.
class SlowDatabaseFile {
 public:
  static constexpr auto kWriteTakes = std::chrono::microseconds(400);

  SlowDatabaseFile() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "slow-database-file";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SlowDatabaseFile() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  SlowDatabaseFile(const SlowDatabaseFile&) = delete;
  SlowDatabaseFile& operator=(const SlowDatabaseFile&) = delete;

 private:
  // Our header, then the real file system's own file in the same allocation.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool slow;
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* self = static_cast<SlowDatabaseFile*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->slow = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int rc = self->real_->xOpen(self->real_, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
  }
  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<File*>(f)->slow) std::this_thread::sleep_for(kWriteTakes);
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
  }

  // Everything else goes straight to the real file.
  static constexpr sqlite3_io_methods kMethods{
      3,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), p, n, o);
      },
      &Write,
      [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
      [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
      [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), o, n, p);
      },
      [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
  };

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
};

class CheckpointOnASlowDisk : public Checkpoint {
  SlowDatabaseFile slow_;  // before the server the fixture starts, after it stops
};

// The rounds copy a few thousand pages a second here, the writer appends many more: the WAL keeps its bound
// because the writer itself stops at it.
TEST_P(CheckpointOnASlowDisk, TheWalKeepsItsBoundWhenTheRoundsFallBehind) {
  std::uintmax_t longest = 0;
  WriteWithoutPause(8 * kRestartAt, longest);
  EXPECT_LE(longest, kWalBound);
}

INSTANTIATE_TEST_SUITE_P(Db, Checkpoint, testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Db, CheckpointOnASlowDisk, testing::Values(Backend::Sqlite), BackendName);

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
