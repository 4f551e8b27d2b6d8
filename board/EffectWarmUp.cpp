#include "board/EffectWarmUp.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "board/Board.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/PictureWarmUp.h"

void WarmEffectPictures(Board& board) {
  engine::World& world = board.GetWorld();
  if (world.Unseen()) return;  // nothing is drawn
  auto& warm = world.Service<engine::PictureWarmUp>();
  // The effects the board plays are all in these folders (the board plays them as its children).
  for (const char* folder : {"Effects", "StripeAnim"}) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / folder, ec))
      if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) warm.WantPrefab(std::string(folder) + "/" + name, &board.Object());
  }
}
