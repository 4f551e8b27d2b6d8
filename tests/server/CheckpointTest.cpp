// The WAL of SQLite is copied back into the database file by the checkpointer thread, not by the
// writer's commits, and nothing acknowledged is missing afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/Database.h"
#include "server/storage/GameStore.h"
#include "server/storage/SqliteCheckpointer.h"
#include "tests/server/ServerFixture.h"

namespace {

using server::SqlConnection;

class Checkpoint : public ServerTest {};

TEST_P(Checkpoint, TheWalIsCopiedIntoTheDatabaseFileWhileWritesGoOn) {
  auto file = dir.Path() / "tellimoor.sqlite";
  auto before = std::filesystem::file_size(file);
  // Twice the pages that wake the checkpointer, in batches of many commits.
  const std::string text(3000, 'w');
  const int writes = 2 * server::SqliteCheckpointer::kWakeAtPages;
  std::int64_t events = app->game().Count("events");
  std::vector<std::promise<std::exception_ptr>> done(writes);
  for (int i = 0; i < writes; ++i)
    app->database().WriteAsync(
        i,
        [&text, i](SqlConnection& c) {
          c.Run("insert_event", {std::int64_t{i}, std::string("checkpoint"), text + std::to_string(i)});
          return i;
        },
        [&done, i](std::optional<int>, std::exception_ptr e) {
          done[static_cast<std::size_t>(i)].set_value(e);
        });
  for (auto& d : done) ASSERT_EQ(d.get_future().get(), nullptr);
  EXPECT_EQ(app->game().Count("events"), events + writes);
  // The database file itself grows only by checkpoints. The checkpointer runs on its own thread, so the
  // test waits for it, for a while at most.
  auto grown = [&] { return std::filesystem::file_size(file) >= before + writes * text.size() / 2; };
  for (int i = 0; i < 200 && !grown(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(grown()) << std::filesystem::file_size(file) << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Db, Checkpoint, testing::Values(Backend::Sqlite), BackendName);

}  // namespace
