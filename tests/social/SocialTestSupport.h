#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "server/storage/GameRecords.h"
#include "tests/online/OnlineTestSupport.h"

// Several players on the real game server and one device at a time, each with its own data
// directory, so each is a different player to the server.
class SocialTest : public OnlineTest {
 protected:
  // A player made on the server directly (the others of the game); returns the id.
  std::int64_t Seed(const std::string& name, std::int64_t level, std::int64_t star, std::int64_t coin,
                    const std::vector<server::LevelScore>& levels = {});
  // Starts the device of `who` (its own data directory under the test's folder) and waits for
  // its start-up requests to end.
  void StartAs(const std::string& who);
  // A screen template opened in the device's world, and its first frames run.
  engine::GameObject* Open(const std::string& prefab);
  // Presses the button of the object at `path` below `root` as a tap would.
  void Press(engine::GameObject* root, const std::string& path);
  std::string TextOf(engine::GameObject* root, const std::string& path);
  bool ActiveAt(engine::GameObject* root, const std::string& path);
  void Frames(int n = 3);
};
