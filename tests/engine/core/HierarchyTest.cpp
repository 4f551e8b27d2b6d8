#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o->Name());
  return out;
}

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// A small interface tree: a decoy root with the same name first, then the real one.
struct Lookup : ::testing::Test {
  World w;
  GameObject* decoy = w.CreateObject("CanvasUITop");
  GameObject* canvas = w.CreateObject("CanvasUITop");
  GameObject* booster = w.CreateObject("Booster", canvas);
  GameObject* single = w.CreateObject("Single Booster", booster);
  GameObject* row = w.CreateObject("Row Booster", booster);
  GameObject* board = w.CreateObject("Board");
  GameObject* piece = w.CreateObject("Piece", board);
};

TEST_F(Lookup, FindsActiveObjectsByNameAndByPathFromARoot) {
  struct Case {
    const char* path;
    GameObject* expected;
  };
  const Case cases[] = {
      {"CanvasUITop/Booster/Single Booster",
       single},  // the decoy root has no Booster: the next root is tried
      {"CanvasUITop/Booster/Row Booster", row},
      {"CanvasUITop/Booster", booster},
      {"Single Booster", single},
      {"Piece", piece},
      {"Board/Piece", piece},
      {"CanvasUITop", decoy},
      {"CanvasUITop/Booster/Missing", nullptr},
      {"CanvasUITop/Missing/Single Booster", nullptr},
      {"Missing/Booster", nullptr},
      {"Booster/Single Booster", nullptr},  // a path starts at a root
      {"Missing", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(w.Find(c.path), c.expected) << '"' << c.path << '"';
}

TEST_F(Lookup, APathThroughAnInactiveOrDestroyedObjectYieldsNothing) {
  booster->SetActive(false);
  EXPECT_EQ(w.Find("CanvasUITop/Booster/Single Booster"), nullptr);
  EXPECT_EQ(w.Find("CanvasUITop/Booster"), nullptr);
  EXPECT_EQ(w.Find("Single Booster"), nullptr);
  // Looking down from an object finds inactive children too.
  EXPECT_EQ(canvas->FindChild("Booster/Single Booster"), single);
  EXPECT_EQ(booster->FindChild("Row Booster"), row);
  EXPECT_EQ(canvas->FindChild("Booster/Missing"), nullptr);
  EXPECT_EQ(canvas->FindChild(""), canvas);
  booster->SetActive(true);
  EXPECT_EQ(w.Find("CanvasUITop/Booster/Single Booster"), single);

  w.Destroy(row);
  EXPECT_EQ(w.Find("CanvasUITop/Booster/Row Booster"), nullptr);
  EXPECT_EQ(booster->FindChild("Row Booster"), nullptr);
  EXPECT_EQ(single->Path(), "CanvasUITop/Booster/Single Booster");
}

TEST(Hierarchy, SiblingIndexOperationsOnChildrenAndRoots) {
  World w;
  GameObject* parent = w.CreateObject("parent");
  GameObject* a = w.CreateObject("a", parent);
  GameObject* b = w.CreateObject("b", parent);
  GameObject* c = w.CreateObject("c", parent);
  GameObject* d = w.CreateObject("d", parent);
  EXPECT_EQ(c->SiblingIndex(), 2);
  c->SetSiblingIndex(0);
  EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"c", "a", "b", "d"}));
  c->SetAsLastSibling();
  EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"a", "b", "d", "c"}));
  d->SetAsFirstSibling();
  EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"d", "a", "b", "c"}));
  a->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"d", "b", "c", "a"}));
  b->SetSiblingIndex(-4);
  EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"b", "d", "c", "a"}));
  EXPECT_EQ(parent->Child(1), d);
  EXPECT_EQ(parent->Child(4), nullptr);

  // Root objects have an order too.
  GameObject* r1 = w.CreateObject("r1");
  w.CreateObject("r2");
  r1->SetAsLastSibling();
  EXPECT_EQ(Names(w.Roots()), (std::vector<std::string>{"parent", "r2", "r1"}));
  r1->SetAsFirstSibling();
  EXPECT_EQ(Names(w.Roots()), (std::vector<std::string>{"r1", "parent", "r2"}));
  EXPECT_EQ(parent->SiblingIndex(), 1);
}

TEST(Hierarchy, WorldAndLocalTransformsRoundTripThroughRotatedScaledParents) {
  World w;
  GameObject* parent = w.CreateObject("parent");
  parent->SetLocalPosition({10, 5, 0});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 3, 1});
  GameObject* child = w.CreateObject("child", parent);
  child->SetLocalPosition({1, 1, 0});
  child->SetLocalRotation(45);
  child->SetLocalScale({0.5f, 0.5f, 1});
  GameObject* grandchild = w.CreateObject("grandchild", child);
  grandchild->SetLocalPosition({2, 0, 0});

  // (1, 1) scaled by (2, 3) is (2, 3); turned 90 degrees it is (-3, 2); moved: (7, 7).
  ExpectNear(child->Position(), {7, 7, 0}, "child");
  EXPECT_NEAR(child->Rotation(), 135, 1e-4);
  ExpectNear(child->LossyScale(), {1, 1.5f, 1}, "lossy scale");
  // (2, 0) scaled by 0.5 is (1, 0); turned 45: (0.7071, 0.7071); in the parent's space (1.7071, 1.7071);
  // scaled (3.4142, 5.1213); turned 90: (-5.1213, 3.4142); moved: (4.8787, 8.4142).
  ExpectNear(grandchild->Position(), {4.87868f, 8.41421f, 0}, "grandchild");

  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3.5f, -2.25f, 1}, Vec3{-100, 40, 0}}) {
    ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p, "round trip");
    grandchild->SetPosition(p);
    ExpectNear(grandchild->Position(), p, "set world position");
  }
  child->SetRotation(10);
  EXPECT_NEAR(child->Rotation(), 10, 1e-4);
  EXPECT_NEAR(child->LocalRotation(), -80, 1e-4);
}

TEST(Hierarchy, SetParentKeepsTheWorldTransformOrTheLocalOneAsAsked) {
  World w;
  GameObject* parent = w.CreateObject("parent");
  parent->SetLocalPosition({-4, 2, 0});
  parent->SetLocalRotation(30);
  parent->SetLocalScale({2, 2, 1});
  GameObject* o = w.CreateObject("o");
  o->SetPosition({3, 4, 0});
  o->SetRotation(50);
  o->SetLocalScale({3, 1, 1});

  o->SetParent(parent, true);
  EXPECT_EQ(o->Parent(), parent);
  ExpectNear(o->Position(), {3, 4, 0}, "world position kept");
  EXPECT_NEAR(o->Rotation(), 50, 1e-4);
  EXPECT_NEAR(o->LocalRotation(), 20, 1e-4);
  ExpectNear(o->LossyScale(), {3, 1, 1}, "world scale kept");
  ExpectNear(o->LocalScale(), {1.5f, 0.5f, 1}, "local scale");
  EXPECT_EQ(Names(w.Roots()), (std::vector<std::string>{"parent"}));

  o->SetParent(nullptr, true);
  ExpectNear(o->Position(), {3, 4, 0}, "back at the root");
  EXPECT_NEAR(o->Rotation(), 50, 1e-4);

  const Vec3 local = o->LocalPosition();
  o->SetParent(parent, false);
  EXPECT_EQ(o->LocalPosition(), local);
  ExpectNear(o->Position(), parent->TransformPoint(local), "local kept");

  // No cycles: an object cannot go under its own descendant or itself.
  GameObject* child = w.CreateObject("child", o);
  parent->SetParent(child);
  EXPECT_EQ(parent->Parent(), nullptr);
  o->SetParent(o);
  EXPECT_EQ(o->Parent(), parent);
  EXPECT_TRUE(child->IsChildOf(parent));
  EXPECT_FALSE(parent->IsChildOf(child));
}

TEST(Hierarchy, ReparentingUnderAnInactiveObjectDeactivatesTheSubtree) {
  World w;
  GameObject* off = w.CreateObject("off");
  off->SetActive(false);
  GameObject* o = w.CreateObject("o");
  GameObject* leaf = w.CreateObject("leaf", o);
  o->SetParent(off);
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_FALSE(o->ActiveInHierarchy());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  o->SetParent(nullptr);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
}

}  // namespace

namespace {
struct Marker : Component {};
struct SpecialMarker : Marker {};
struct Other : Component {};
}  // namespace

// A bare name is looked up only while some object bears it: renames, and objects freed at the end
// of their frame, must move that count with them.
TEST_F(Lookup, ABareNameFollowsRenamesAndTheEndOfDestroyedObjects) {
  piece->SetName("Moved");
  EXPECT_EQ(w.Find("Piece"), nullptr);
  EXPECT_EQ(w.Find("Moved"), piece);
  GameObject* second = w.CreateObject("Moved");
  w.Destroy(piece);
  EXPECT_EQ(w.Find("Moved"), second);  // the destroyed one is skipped while it waits to be freed
  w.Step(0.016f);
  EXPECT_EQ(w.Find("Moved"), second);
  second->SetName("Piece");
  EXPECT_EQ(w.Find("Moved"), nullptr);
  EXPECT_EQ(w.Find("Piece"), second);
  w.Destroy(second);
  w.Step(0.016f);
  EXPECT_EQ(w.Find("Piece"), nullptr);
  w.CreateObject("Piece", board);
  EXPECT_NE(w.Find("Piece"), nullptr);
}

// FindComponent answers from a list per type asked for, started at the first question: components
// made before and after it, of the type or of a subtype, in creation order, and never one that is
// destroyed, disabled or inactive.
TEST(Hierarchy, FindComponentKeepsCreationOrderAcrossAdditionsAndDestruction) {
  World w;
  w.CreateObject("a")->AddComponent<Other>();
  Marker* first = w.CreateObject("b")->AddComponent<SpecialMarker>();
  EXPECT_EQ(w.FindComponent<Marker>(), first);
  EXPECT_EQ(w.FindComponent<SpecialMarker>(), first);
  Marker* later = w.CreateObject("c")->AddComponent<Marker>();
  EXPECT_EQ(w.FindComponent<Marker>(), first);
  first->SetEnabled(false);
  EXPECT_EQ(w.FindComponent<Marker>(), later);
  EXPECT_EQ(w.FindComponent<SpecialMarker>(), nullptr);
  first->SetEnabled(true);
  later->Object().SetActive(false);
  w.Destroy(&first->Object());
  w.Step(0.016f);  // the destroyed one is freed and leaves the list
  EXPECT_EQ(w.FindComponent<Marker>(), nullptr);
  Marker* fresh = w.CreateObject("d")->AddComponent<Marker>();
  EXPECT_EQ(w.FindComponent<Marker>(), fresh);
  later->Object().SetActive(true);
  EXPECT_EQ(w.FindComponent<Marker>(), later);
  EXPECT_EQ(w.FindComponent<Other>()->Object().Name(), "a");
  // The whole list, whatever is active, in creation order, for passes over one kind.
  later->Object().SetActive(false);
  EXPECT_EQ(w.ComponentsOf<Marker>(), (std::vector<engine::Component*>{later, fresh}));
  EXPECT_TRUE(w.ComponentsOf<SpecialMarker>().empty());
}
