// Writes that share one transaction (group commit): each is acknowledged only once committed, a bad
// one costs the others nothing, and the writes of one player keep their order.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/storage/Database.h"
#include "server/storage/GameStore.h"
#include "tests/server/ServerFixture.h"

namespace {

using server::SqlConnection;

class GroupCommit : public ServerTest {
 protected:
  void InsertEvent(SqlConnection& c, const std::string& text) {
    c.Run("insert_event", {std::int64_t{1}, std::string("group-commit"), text});
  }
};

TEST_P(GroupCommit, OneFailingWriteInABatchLeavesTheOthersCommitted) {
  auto& db = app->database();
  std::int64_t before = app->game().Count("events");
  // The first write holds the writer until the others are queued behind it, so they go as one batch.
  std::promise<void> started, release;
  auto go = release.get_future().share();
  std::promise<std::exception_ptr> blockerDone;
  db.WriteAsync(
      0,
      [&, go](SqlConnection& c) {
        InsertEvent(c, "blocker");
        started.set_value();
        go.wait();
        return 0;
      },
      [&](std::optional<int>, std::exception_ptr e) { blockerDone.set_value(e); });
  started.get_future().wait();

  const int jobs = 10, bad = 4;
  std::vector<std::promise<std::exception_ptr>> outcomes(jobs);
  for (int i = 0; i < jobs; ++i) {
    db.WriteAsync(
        0,
        [this, i](SqlConnection& c) {
          InsertEvent(c, "job " + std::to_string(i));
          if (i == bad) throw std::runtime_error("this write fails after its insert");
          return i;
        },
        [&outcomes, i](std::optional<int> result, std::exception_ptr e) {
          if (!e && result != i) e = std::make_exception_ptr(std::logic_error("wrong result"));
          outcomes[static_cast<std::size_t>(i)].set_value(e);
        });
  }
  release.set_value();
  EXPECT_EQ(blockerDone.get_future().get(), nullptr);
  for (int i = 0; i < jobs; ++i) {
    auto e = outcomes[static_cast<std::size_t>(i)].get_future().get();
    if (i == bad)
      EXPECT_NE(e, nullptr);
    else
      EXPECT_EQ(e, nullptr) << "job " << i;
  }
  // The blocker and the nine good jobs; nothing of the failed one.
  EXPECT_EQ(app->game().Count("events"), before + jobs);
}

TEST_P(GroupCommit, AcknowledgesAPushOnlyOnceOtherConnectionsSeeIt) {
  const int players = 20;
  std::vector<std::int64_t> ids;
  for (int p = 0; p < players; ++p) ids.push_back(NewPlayer("group-" + std::to_string(p)));
  std::atomic<int> seen{0};
  std::vector<std::promise<void>> done(players);
  for (int p = 0; p < players; ++p) {
    server::PlayerChanges changes;
    changes.coin = 100 + p;
    app->game().PushLevelsAsync(ids[static_cast<std::size_t>(p)], {{3, 1000 + p}}, changes,
                                [&, p](std::optional<std::vector<std::int64_t>> held, std::exception_ptr e) {
                                  // Read back on a reader connection of its own, before the reply would go.
                                  auto levels = app->game().Levels(ids[static_cast<std::size_t>(p)]);
                                  if (!e && held && levels.size() == 1 && levels[0].score == 1000 + p) ++seen;
                                  done[static_cast<std::size_t>(p)].set_value();
                                });
  }
  for (auto& d : done) d.get_future().wait();
  EXPECT_EQ(seen, players);
}

TEST_P(GroupCommit, WritesOfOnePlayerKeepTheirOrder) {
  auto id = NewPlayer("in-order");
  const int pushes = 200;
  std::vector<std::promise<void>> done(pushes);
  for (int i = 0; i < pushes; ++i) {
    server::PlayerChanges changes;
    changes.name = "Name" + std::to_string(i);
    // Different players' writes in between, which a batch may put before or after.
    app->game().PushLevelsAsync(
        i % 3 == 0 ? id : id + 1000000, {{i % 5, i}}, changes,
        [&done, i](auto, std::exception_ptr) { done[static_cast<std::size_t>(i)].set_value(); });
  }
  for (auto& d : done) d.get_future().wait();
  EXPECT_EQ(app->game().Find(id)->name, "Name" + std::to_string((pushes - 1) / 3 * 3));
}

SERVER_BACKENDS(GroupCommit);

}  // namespace
