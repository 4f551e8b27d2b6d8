/*
 * Lets a test act as one player at a time: other players go straight into the server's game, while
 * the player under test gets a device with its own data directory. Screens are then opened,
 * pressed and read through object paths. Opening and pressing both run frames before they return,
 * so texts and active states can be read right after. A device has to be running before the screen
 * helpers are used.
 */
#include "tests/social/SocialTestSupport.h"

#include "engine/core/Prefab.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "ui/AnimatedButton.h"

std::int64_t SocialTest::Seed(const std::string& name, std::int64_t level, std::int64_t star,
                              std::int64_t coin, const std::vector<server::LevelScore>& levels) {
  server::Player p;
  p.imei = "seed-" + name;
  p.name = name;
  p.level = level;
  p.star = star;
  p.coin = coin;
  return app->game().CreateOrFind(p, levels, true).player.indexId;
}

void SocialTest::StartAs(const std::string& who) {
  EndDevice();
  // The directory changes between the two devices, after the old one has ended and before the new
  // one starts.
  engine::DataDirectory::SetOverride(dir / ("device-" + who));
  StartDevice(ServerUrl());
  ASSERT_TRUE(Settle());
}

engine::GameObject* SocialTest::Open(const std::string& prefab) {
  const engine::Prefab* p = engine::Prefab::Get(prefab);
  EXPECT_NE(p, nullptr) << prefab;
  // ASSERT_NE needs a function returning void, so the failure is recorded above and the null case
  // leaves by hand.
  if (!p) return nullptr;
  engine::GameObject* o = p->Instantiate(World());
  Frames();
  return o;
}

void SocialTest::Press(engine::GameObject* root, const std::string& path) {
  engine::GameObject* o = root ? root->FindChild(path) : nullptr;
  ASSERT_NE(o, nullptr) << path;
  if (auto* b = o->GetComponent<AnimatedButton>())
    b->InvokeOnClickAction();
  else if (auto* plain = o->GetComponent<engine::Button>())
    plain->Click();
  else
    FAIL() << path << " is no button";
  Frames();
}

std::string SocialTest::TextOf(engine::GameObject* root, const std::string& path) {
  engine::GameObject* o = root ? root->FindChild(path) : nullptr;
  auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  // A missing object or text gives a marker holding the path, so a failed comparison names what
  // was not found.
  return t ? t->text : "<no text at " + path + ">";
}

bool SocialTest::ActiveAt(engine::GameObject* root, const std::string& path) {
  engine::GameObject* o = root ? root->FindChild(path) : nullptr;
  return o && o->ActiveSelf();
}

void SocialTest::Frames(int n) {
  device->RunFrames(n);
}
