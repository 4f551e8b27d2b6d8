/*
 * Checks that prefabs and scene files under a temporary resource root either build their full
 * object tree or fail with one log line and create nothing. The fixture writes JSON files, points
 * the static resource root at their directory and empties the prefab cache, so that Prefab::Get
 * reads these files. The tests then fetch, parse or load them and compare the lines caught by a
 * LogSince, and the world's object count, with what they expect. The fixture's world starts with
 * one object, so a count of 1 after a failure shows that nothing was added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using coretest::LogSince;

namespace {

// A component that reads its settings from the file, as game components do.
class Settings : public Component {
 public:
  // These defaults are what a setting keeps when the file leaves it out or gives it a wrong type.
  // The tests see count stay 4 in both cases.
  float speed = 1;
  std::string label = "none";
  Color tint;
  int count = 4;
  std::vector<Vec3> offsets;
  // Stays at -1 until Awake runs. No speed in these files is negative, so -1 can only mean that
  // the component was never woken.
  float speedAtAwake = -1;

  void Configure(const nlohmann::json& settings) override {
    ReadSetting(settings, "speed", speed);
    ReadSetting(settings, "label", label);
    ReadSetting(settings, "tint", tint);
    ReadSetting(settings, "count", count);
    ReadSetting(settings, "offsets", offsets);
  }
  void Awake() override { speedAtAwake = speed; }
};

// Instantiating this makes five objects: Panel, Left, Icon, Right, and the Label that the nested
// button brings along. Icon gives a string for count, which Settings reads as an int, so each
// check of the log has to allow for one line about it.
constexpr const char* kPanel = R"({
  "name": "Panel", "layer": 5, "position": [1, 2], "rotation": 15, "scale": [2, 2, 1],
  "components": [{"type": "Settings", "speed": 3.5, "label": "top", "tint": "#ff000080",
                  "offsets": [[0, 1], [2, 3, 4]]}],
  "children": [
    {"name": "Left", "position": [-1, 0, 0],
     "children": [{"name": "Icon", "active": false,
                   "components": [{"type": "Settings", "count": "three", "speed": 0.25}]}]},
    {"prefab": "Prefabs/Button", "name": "Right", "position": [1, 0, 0]}
  ]
})";

// Where a file refers to this prefab, a name or position given beside the reference replaces the
// one here, while the scale stays. A scale of two numbers gets z 1, whereas a position of two
// numbers gets z 0.
constexpr const char* kButton = R"({"name": "Button", "scale": [0.5, 0.5],
  "components": [{"type": "Settings", "label": "button", "tint": [0, 0.5, 1]}],
  "children": [{"name": "Label"}]})";

// Line 4, column 18 is the '}' after the trailing comma.
constexpr const char* kBroken =
    "{\n  \"name\": \"Panel\",\n  \"children\": [\n    {\"name\": \"A\",}\n  ]\n}\n";

struct PrefabFiles : ::testing::Test {
  testsupport::TempDir dir;
  std::filesystem::path previousRoot;
  World w;

  void SetUp() override {
    // Files name their components by this string. A type that is not registered makes the whole
    // file fail, as NoSuchThing does below, so this has to come before any prefab is read.
    ComponentRegistry::Register<Settings>("Settings");
    previousRoot = Resources::Root();
    Resources::SetRoot(dir.Path());
    // The cache remembers failures as well as prefabs, so a path read before the root changed
    // would be answered without opening the new file.
    Prefab::ClearCache();
    dir.Write("Prefabs/Panel.json", kPanel);
    dir.Write("Prefabs/Button.json", kButton);
    dir.Write("Prefabs/Broken.json", kBroken);
    // The bad type is the second component of the first child, which puts the error at
    // /children/0/components/1.
    dir.Write("Prefabs/Unknown.json", R"({"name": "P", "children": [{"name": "C",
        "components": [{"type": "Settings"}, {"type": "NoSuchThing"}]}]})");
    dir.Write("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})");
    dir.Write("Prefabs/Outer.json",
              R"({"name": "Outer", "children": [{"name": "Fine"}, {"prefab": "Prefabs/Unknown"}]})");
    w.CreateObject("Existing");
  }
  void TearDown() override {
    // The root and the cache are static and outlast the fixture. Without these two calls, later
    // tests could look in the temporary directory or be handed prefabs read from it.
    Resources::SetRoot(previousRoot);
    Prefab::ClearCache();
  }
};

TEST_F(PrefabFiles, AFileThatDoesNotParseIsOneLineWithItsPositionAndCreatesNothing) {
  LogSince log;
  EXPECT_EQ(Prefab::Get("Prefabs/Broken"), nullptr);
  EXPECT_EQ(Prefab::Get("Prefabs/Broken"), nullptr);  // read once, logged once
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Prefabs/Broken:4:18:"), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(w.ObjectCount(), 1u);

  // The same prefab used by a scene: the whole scene is refused, its valid objects too.
  LogSince sceneLog;
  EXPECT_FALSE(
      SceneFile::Parse(R"({"objects": [{"name": "Fine"}, {"prefab": "Prefabs/Broken"}]})", "Scenes/Inline"));
  // One line and not two: the failure of the nested prefab is told within the scene's own message.
  ASSERT_EQ(sceneLog.Lines().size(), 1u);
  EXPECT_NE(sceneLog.Lines()[0].find("Scenes/Inline"), std::string::npos);
  EXPECT_NE(sceneLog.Lines()[0].find("Prefabs/Broken"), std::string::npos);
  EXPECT_NE(sceneLog.Lines()[0].find("line 4, column 18"), std::string::npos) << sceneLog.Lines()[0];
  EXPECT_EQ(w.ObjectCount(), 1u);

  // And the program goes on.
  w.Step(0.1f);
  EXPECT_NE(Prefab::Get("Prefabs/Panel"), nullptr);
}

TEST_F(PrefabFiles, StructuralErrorsAreOneLineWithTheirPlaceInTheTree) {
  // Each path must fail with a single line that holds all its fragments: the file, then for
  // structural errors the place as a JSON pointer and the cause.
  struct Case {
    const char* path;
    std::vector<const char*> fragments;
  };
  const Case cases[] = {
      {"Prefabs/Unknown", {"Prefabs/Unknown", "/children/0/components/1", "NoSuchThing"}},
      {"Prefabs/Loop", {"Prefabs/Loop", "/children/0/prefab", "contains itself"}},
      // An error inside a nested prefab names both places.
      {"Prefabs/Outer",
       {"Prefabs/Outer", "at /children/1/prefab", "'Prefabs/Unknown' at /children/0/components/1",
        "NoSuchThing"}},
      {"Prefabs/Missing", {"Prefabs/Missing"}},
  };
  for (const auto& c : cases) {
    LogSince log;
    EXPECT_EQ(Prefab::Get(c.path), nullptr) << c.path;
    ASSERT_EQ(log.Lines().size(), 1u) << c.path;
    for (const char* f : c.fragments) EXPECT_NE(log.Lines()[0].find(f), std::string::npos) << log.Lines()[0];
  }
  // Each text breaks one rule of shape: a name that is no string, a position with one number, a
  // component without a type, and a root that is an array.
  const std::pair<const char*, const char*> inlineCases[] = {
      {R"({"name": 3})", "/name"},
      {R"({"children": [{"position": [1]}]})", "/children/0/position"},
      {R"({"components": [{"speed": 1}]})", "/components/0"},
      {R"([1, 2])", "/"},
  };
  for (const auto& [text, where] : inlineCases) {
    LogSince log;
    EXPECT_FALSE(Prefab::Parse(text, "Prefabs/Inline")) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    // The colon closes the place, so an error reported at /components/0/type would not pass for
    // /components/0.
    EXPECT_NE(log.Lines()[0].find(std::string("at ") + where + ":"), std::string::npos) << log.Lines()[0];
  }
  EXPECT_EQ(w.ObjectCount(), 1u);
}

TEST_F(PrefabFiles, AValidPrefabBuildsItsTreeAndConfiguresItsComponents) {
  const Prefab* prefab = Prefab::Get("Prefabs/Panel");
  ASSERT_NE(prefab, nullptr);
  GameObject* holder = w.CreateObject("Holder");
  // Opened after the prefab was parsed, so it catches only what instantiating logs. A badly typed
  // setting is found there, by Configure, and does not make the prefab invalid.
  LogSince log;
  GameObject* panel = prefab->Instantiate(w, holder);
  ASSERT_NE(panel, nullptr);
  // Existing and Holder, plus the five objects of the prefab.
  EXPECT_EQ(w.ObjectCount(), 2u + 5u);
  EXPECT_EQ(panel->Parent(), holder);
  EXPECT_EQ(panel->Layer(), 5);
  EXPECT_EQ(panel->LocalPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(panel->LocalRotation(), 15);
  EXPECT_EQ(panel->LocalScale(), (Vec3{2, 2, 1}));
  ASSERT_EQ(panel->ChildCount(), 2);
  EXPECT_EQ(panel->Child(0)->Name(), "Left");
  EXPECT_EQ(panel->Child(1)->Name(), "Right");  // the nested prefab, renamed and moved
  EXPECT_EQ(panel->Child(1)->LocalPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(panel->Child(1)->LocalScale(), (Vec3{0.5f, 0.5f, 1}));
  EXPECT_NE(panel->FindChild("Right/Label"), nullptr);

  auto* top = panel->GetComponent<Settings>();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->speed, 3.5f);
  EXPECT_EQ(top->speedAtAwake, 3.5f);  // configured before Awake
  EXPECT_EQ(top->label, "top");
  EXPECT_FLOAT_EQ(top->tint.r, 1);
  // The last two digits of #ff000080 are hexadecimal 80, which is 128, and channels run from 0 to
  // 1.
  EXPECT_FLOAT_EQ(top->tint.a, 128 / 255.0f);
  EXPECT_EQ(top->count, 4);
  ASSERT_EQ(top->offsets.size(), 2u);
  EXPECT_EQ(top->offsets[1], (Vec3{2, 3, 4}));
  EXPECT_EQ(panel->FindChild("Right")->GetComponent<Settings>()->label, "button");
  EXPECT_FLOAT_EQ(panel->FindChild("Right")->GetComponent<Settings>()->tint.b, 1);

  // The inactive icon: built and configured, not woken; its badly typed setting kept its default.
  GameObject* icon = panel->FindChild("Left/Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->ActiveSelf());
  auto* iconSettings = icon->GetComponent<Settings>();
  EXPECT_EQ(iconSettings->speed, 0.25f);
  EXPECT_EQ(iconSettings->count, 4);
  EXPECT_EQ(iconSettings->speedAtAwake, -1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("'count'"), std::string::npos);

  // A second copy is independent of the first.
  GameObject* again = prefab->Instantiate(w);
  EXPECT_NE(again, panel);
  EXPECT_EQ(again->Parent(), nullptr);
  EXPECT_EQ(w.ObjectCount(), 2u + 10u);
}

TEST_F(PrefabFiles, ScenesLoadFromFilesAndABrokenOneLeavesTheCurrentSceneInPlace) {
  dir.Write("Scenes/Good.json", R"({"objects": [
      {"name": "GoodRoot", "components": [{"type": "Settings", "speed": 2}]},
      {"prefab": "Prefabs/Button"}]})");
  dir.Write("Scenes/Broken.json", "{\"objects\": [\n  {\"name\": \"X\"}\n  {\"name\": \"Y\"}\n]}\n");
  dir.Write("Scenes/Shapeless.json", R"({"things": []})");
  // No scene of this name was registered, so it comes from Scenes/Good.json under the resource
  // root.
  w.Scenes().Load("Good");
  w.Step(0.1f);
  ASSERT_EQ(w.Scenes().ActiveScene(), "Good");
  ASSERT_NE(w.Find("GoodRoot"), nullptr);
  EXPECT_EQ(w.Find("GoodRoot")->GetComponent<Settings>()->speed, 2);
  EXPECT_NE(w.Find("Button/Label"), nullptr);
  EXPECT_EQ(w.Find("Existing"), nullptr);
  const std::size_t count = w.ObjectCount();

  struct Case {
    const char* scene;
    const char* fragment;
  };
  for (const Case& c : {Case{"Broken", "Scenes/Broken:3:3:"}, Case{"Shapeless", "\"objects\""}}) {
    LogSince log;
    w.Scenes().Load(c.scene);
    w.Step(0.1f);
    ASSERT_EQ(log.Lines().size(), 1u) << c.scene;
    EXPECT_NE(log.Lines()[0].find(c.fragment), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(w.Scenes().ActiveScene(), "Good");
    // An equal count, with GoodRoot still found, shows that the old scene is not taken down before
    // the new file has proved valid.
    EXPECT_EQ(w.ObjectCount(), count);
    EXPECT_NE(w.Find("GoodRoot"), nullptr);
  }
}

}  // namespace
