// Writes that share one transaction (group commit): each is acknowledged only once committed, a bad
// one costs the others nothing, and the writes of one player keep their order.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>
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

// Pushes send their statements without waiting for the answers (a pipeline on PostgreSQL): a statement
// that fails among them costs only its own write, and a push to no player stores nothing.
TEST_P(GroupCommit, AFailedStatementAmongPushesCostsOnlyItsOwnWrite) {
  auto& db = app->database();
  auto a = NewPlayer("pipe-a"), b = NewPlayer("pipe-b");
  // Jobs of keys that differ by a multiple of the writers' count go through one writer: the blocker,
  // b's pushes, the push to no player and the bad write share one batch.
  const std::int64_t nobody = b + 8000;
  std::promise<void> started, release;
  auto go = release.get_future().share();
  std::promise<void> blockerDone;
  db.WriteAsync(
      b,
      [&, go](SqlConnection& c) {
        InsertEvent(c, "blocker");
        started.set_value();
        go.wait();
        return 0;
      },
      [&](std::optional<int>, std::exception_ptr) { blockerDone.set_value(); });
  started.get_future().wait();

  struct Push {
    std::int64_t player;
    int level;
    bool found;
  };
  const std::vector<Push> pushes = {{a, 1, true}, {b, 2, true}, {nobody, 3, false}, {b, 4, true}};
  std::vector<std::promise<std::pair<bool, std::exception_ptr>>> outcomes(pushes.size() + 1);
  for (std::size_t i = 0; i < pushes.size(); ++i) {
    if (i == 2) {
      // A friendship of players who do not exist breaks a foreign key, inside the same batch.
      db.WriteAsync(
          b,
          [](SqlConnection& c) {
            c.RunLater("insert_friendship", {std::int64_t{990001}, std::int64_t{990002}},
                       [](const server::SqlResult&) {});
            return 0;
          },
          [&outcomes, n = pushes.size()](std::optional<int>, std::exception_ptr e) {
            outcomes[n].set_value({false, e});
          });
    }
    server::PlayerChanges changes;
    changes.coin = 500 + static_cast<int>(i);
    app->game().PushLevelsAsync(
        pushes[i].player, {{pushes[i].level, 100 + pushes[i].level}}, changes,
        [&outcomes, i](std::optional<std::vector<std::int64_t>> held, std::exception_ptr e) {
          outcomes[i].set_value({held.has_value(), e});
        });
  }
  release.set_value();
  blockerDone.get_future().wait();
  for (std::size_t i = 0; i < pushes.size(); ++i) {
    auto [held, e] = outcomes[i].get_future().get();
    EXPECT_EQ(e, nullptr) << "push " << i;
    EXPECT_EQ(held, pushes[i].found) << "push " << i;
  }
  EXPECT_NE(outcomes[pushes.size()].get_future().get().second, nullptr);
  EXPECT_EQ(app->game().Count("friendships"), 0);
  auto levelsOf = [&](std::int64_t id) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& l : app->game().Levels(id)) out.emplace_back(l.level, l.score);
    return out;
  };
  using Levels = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(levelsOf(a), (Levels{{1, 101}}));
  EXPECT_EQ(levelsOf(b), (Levels{{2, 102}, {4, 104}}));
  EXPECT_TRUE(levelsOf(nobody).empty());
  EXPECT_EQ(app->game().Find(b)->coin, 503);
}

SERVER_BACKENDS(GroupCommit);

}  // namespace
