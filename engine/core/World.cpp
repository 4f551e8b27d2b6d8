#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {
thread_local World* g_current = nullptr;
// Generations come from one counter for every world of the thread, so a handle kept from a world
// that has gone never matches an object of a later world.
thread_local uint32_t g_generation = 0;
}  // namespace

void World::MakeCurrent(World* world) {
  g_current = world;
  detail::t_componentSlots = world ? &world->componentSlots_ : nullptr;
  detail::t_objectSlots = world ? &world->objects_ : nullptr;
}

World::World() : sequences_(time_), tweens_(time_), scenes_(*this) {
  previous_ = g_current;
  MakeCurrent(this);
}

World::~World() {
  for (GameObject* root : Roots()) Destroy(root);
  FlushDestroyed();
  services_.clear();
  MakeCurrent(previous_);
}

World& World::Current() {
  assert(g_current && "no world on this thread");
  return *g_current;
}

World* World::CurrentOrNull() {
  return g_current;
}

std::size_t World::NextServiceSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

std::size_t World::NextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

const std::vector<Component*>& World::ComponentsOfType(std::size_t slot, bool (*isA)(Component*)) const {
  if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
  TypeList& list = typeLists_[slot];
  if (!list.isA) {
    list.isA = isA;
    listsOfType_.clear();  // a new list: every type's membership is asked again
    for (const Registered& r : components_)
      if (!Freed(r) && isA(r.component)) list.components.push_back(r.component);
  }
  return list.components;
}

uint32_t World::NextGeneration() {
  if (++g_generation == 0) ++g_generation;
  return g_generation;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  ObjectSlot& slot = objects_[index];
  slot.generation = NextGeneration();
  slot.object.reset(new GameObject(this, std::move(name)));
  GameObject* o = slot.object.get();
  CountName(o->name_, 1);
  o->handle_ = ObjectHandle{index, slot.generation};
  ++liveObjects_;
  roots_.push_back(o);
  if (parent) o->SetParent(parent, false);
  return o;
}

void World::CountName(std::string_view name, int delta) {
  auto it = nameCounts_.find(name);
  if (it == nameCounts_.end()) it = nameCounts_.emplace(std::string(name), 0).first;
  it->second += delta;
}

bool World::RestartClock() {
  FlushDestroyed();
  if (sequences_.Count() != 0 || tweens_.Count() != 0 || scenes_.HasPending()) return false;
  const float fixedStep = time_.fixedDeltaTime;
  time_ = Time{};
  time_.fixedDeltaTime = fixedStep;
  fixedAccumulator_ = 0;
  keepAwakeFrame_ = 0;
  return true;
}

GameObject* World::Resolve(ObjectHandle h) const {
  if (h.generation == 0 || h.index >= objects_.size()) return nullptr;
  // A destroyed object's slot has lost its generation already (MarkDestroyed).
  const ObjectSlot& s = objects_[h.index];
  return s.generation == h.generation ? s.object.get() : nullptr;
}

Component* World::Resolve(ComponentHandle h) const {
  if (h.index >= componentSlots_.size()) return nullptr;
  // A component's slot loses its generation as soon as it or its object is destroyed, so one
  // comparison tells a live component (the board resolves many handles every frame).
  const ComponentSlot& s = componentSlots_[h.index];
  return s.generation == h.generation ? s.component : nullptr;
}

void World::RegisterComponent(Component* c) {
  uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<uint32_t>(componentSlots_.size());
    componentSlots_.emplace_back();
  }
  componentSlots_[index] = {c, NextGeneration()};
  c->handle_ = ComponentHandle{index, componentSlots_[index].generation};
  components_.push_back({c, index, c->handle_.generation});
  if (c->object_->pendingDestroy_) componentSlots_[index].generation = 0;
  // Which lists a component joins depends on its type alone: asked once per type.
  auto [lists, fresh] = listsOfType_.try_emplace(&typeid(*c));
  if (fresh)
    for (std::size_t k = 0; k < typeLists_.size(); ++k)
      if (typeLists_[k].isA && typeLists_[k].isA(c)) lists->second.push_back(k);
  for (std::size_t k : lists->second) typeLists_[k].components.push_back(c);
  c->serial_ = nextSerial_++;
  unstarted_.push_back({c, false});
  ++undecided_;
  if (batchDepth_ > 0)
    pendingAwake_.push_back(c);
  else if (c->object_->ActiveInHierarchy())
    DeliverAwake(c);
}

void World::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(pendingAwake_);
  for (Component* c : pending)
    if (!c->destroyed_ && !c->object_->pendingDestroy_ && c->object_->ActiveInHierarchy()) DeliverAwake(c);
}

void World::DeliverAwake(Component* c) {
  if (batchDepth_ > 0) {
    if (std::find(pendingAwake_.begin(), pendingAwake_.end(), c) == pendingAwake_.end())
      pendingAwake_.push_back(c);
    return;
  }
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have destroyed the object (a second copy of a singleton does).
  if (c->enabled_ && !c->destroyed_ && !c->object_->pendingDestroy_ && c->object_->ActiveInHierarchy())
    SetLiveEnabled(c, true);
}

void World::SetLiveEnabled(Component* c, bool live) {
  if (c->liveEnabled_ == live) return;
  c->liveEnabled_ = live;
  if (live && c->dormant_) {
    ++wakes_;
    dormantTrusted_ = false;
  }
  if (live) Subscribe(c);
  if (live)
    c->OnEnable();
  else
    c->OnDisable();
}

void World::Subscribe(Component* c) {
  auto add = [c](std::vector<Component*>& list, uint64_t& version) {
    auto at = list.end();
    if (!list.empty() && list.back()->serial_ > c->serial_)
      at = std::lower_bound(list.begin(), list.end(), c->serial_,
                            [](const Component* a, uint64_t serial) { return a->serial_ < serial; });
    list.insert(at, c);
    ++version;
  };
  if (!c->inUpdateList_ && !c->noUpdate_) {
    c->inUpdateList_ = true;
    add(updateUsers_, updateVersion_);
  }
  if (!c->inFixedList_ && !c->noFixedUpdate_) {
    c->inFixedList_ = true;
    add(fixedUsers_, fixedVersion_);
  }
}

void World::Traverse(std::vector<Component*>& list, uint64_t& version, bool Component::*member,
                     void (*call)(Component*), bool (*stays)(const Component*)) {
  // In registration order, by serial rather than by index: a hook may enable a component, which
  // enters the list in its place. Components registered during the traversal wait for the next one.
  const uint64_t limit = nextSerial_;
  uint64_t seen = version, last = 0;
  bool leaving = false;
  for (std::size_t i = 0;;) {
    if (seen != version) {
      seen = version;
      i = static_cast<std::size_t>(
          std::upper_bound(list.begin(), list.end(), last,
                           [](uint64_t serial, const Component* a) { return serial < a->serial_; }) -
          list.begin());
    }
    if (i >= list.size() || list[i]->serial_ >= limit) break;
    Component* c = list[i++];
    last = c->serial_;
    call(c);
    leaving |= !stays(c);
  }
  if (!leaving) return;
  std::erase_if(list, [member, stays](Component* c) {
    if (stays(c)) return false;
    c->*member = false;
    return true;
  });
  ++version;
}

void World::Destroy(GameObject* object) {
  if (!object || object->pendingDestroy_) return;
  MarkDestroyed(object);
  destroyQueue_.push_back(object);
}

void World::MarkDestroyed(GameObject* o) {
  o->pendingDestroy_ = true;
  objects_[o->handle_.index].generation = 0;
  for (auto& c : o->components_) componentSlots_[c->handle_.index].generation = 0;
  for (auto& c : o->components_) sequences_.StopOwnedBy(c.get());
  tweens_.Stop(o);
  for (GameObject* child : o->children_) MarkDestroyed(child);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  componentSlots_[component->handle_.index].generation = 0;
  sequences_.StopOwnedBy(component);
  componentDestroyQueue_.push_back(component);
}

void World::MarkPersistent(GameObject* object) {
  if (!object) return;
  // Only a root object can outlive its scene; like the engines this mirrors, take it out of its parent.
  if (object->parent_) object->SetParent(nullptr, true);
  object->persistent_ = true;
}

GameObject* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    const auto named = nameCounts_.find(path);
    if (named == nameCounts_.end() || named->second <= 0) return nullptr;
  }
  const std::string_view first = path.substr(0, slash);
  const bool nested = slash != std::string_view::npos;
  auto activeChild = [](const GameObject* parent, std::string_view name) -> GameObject* {
    for (GameObject* c : parent->children_)
      if (!c->pendingDestroy_ && c->activeInHierarchy_ && c->name_ == name) return c;
    return nullptr;
  };
  for (GameObject* root : roots_) {
    if (root->pendingDestroy_ || !root->activeInHierarchy_) continue;
    if (nested) {
      if (root->name_ != first) continue;
      GameObject* cur = root;
      std::string_view rest = path.substr(slash + 1);
      while (cur && !rest.empty()) {
        const auto s = rest.find('/');
        cur = activeChild(cur, rest.substr(0, s));
        rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
      }
      if (cur) return cur;
      continue;
    }
    // A bare name matches any active object, searched depth first from each root.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (o->name_ == path) return o;
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
        if (!(*it)->pendingDestroy_ && (*it)->activeInHierarchy_) stack.push_back(*it);
    }
  }
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    if (!r->pendingDestroy_) out.push_back(r);
  return out;
}

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  (phase == FramePhase::Input ? inputHooks_ : endOfFrameHooks_).push_back(std::move(hook));
}

void World::RunFixedSteps(float dt) {
  fixedAccumulator_ += dt;
  const double step = time_.fixedDeltaTime;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    ++time_.fixedStepCount;
    time_.fixedTime += step;
    // Most components never use FixedUpdate: once they have shown it, they leave the list.
    Traverse(
        fixedUsers_, fixedVersion_, &Component::inFixedList_,
        [](Component* c) {
          if (c->liveEnabled_ && c->started_ && !c->noFixedUpdate_ && !c->destroyed_ &&
              !c->object_->pendingDestroy_)
            c->FixedUpdate();
        },
        [](const Component* c) { return c->liveEnabled_ && !c->destroyed_ && !c->noFixedUpdate_; });
    sequences_.ResumeFixedStep();
  }
}

void World::RunUpdates() {
  // Components added during the traversal are not visited: they start next frame. Start runs for
  // every component in creation order; Update only for those that use it.
  // A pass over nothing but trusted dormant components would only put them back.
  if (!unstarted_.empty() && !(dormantTrusted_ && undecided_ == 0)) {
    // The pass reads a list of its own, kept with its capacity from one frame to the next (an
    // interface's hundreds of dormant components go back into the other one at every pass).
    std::vector<Unstarted>& pending = startPass_;
    pending.clear();
    pending.swap(unstarted_);
    undecided_ = 0;
    const uint64_t wakesBefore = wakes_;
    for (const Unstarted& entry : pending) {
      if (entry.dormant && dormantTrusted_) {
        unstarted_.push_back(entry);  // nothing unstarted was enabled since it was found dormant
        continue;
      }
      Component* c = entry.component;
      c->dormant_ = false;
      if (c->started_ || c->destroyed_ || c->object_->pendingDestroy_) continue;
      if (!c->liveEnabled_) {
        c->dormant_ = true;
        unstarted_.push_back({c, true});  // starts when it is first active and enabled
        continue;
      }
      c->started_ = true;
      c->Start();
    }
    pending.clear();
    // A dormant component enabled during the pass may be one already passed over.
    dormantTrusted_ = wakes_ == wakesBefore;
  }
  Traverse(
      updateUsers_, updateVersion_, &Component::inUpdateList_,
      [](Component* c) {
        if (c->started_ && c->liveEnabled_ && !c->destroyed_ && !c->noUpdate_ && !c->object_->pendingDestroy_)
          c->Update();
      },
      [](const Component* c) { return c->liveEnabled_ && !c->destroyed_ && !c->noUpdate_; });
}

void World::Step(float dt, double realDt) {
  // Handles resolve against the thread's current world: a frame of this world must see this world
  // even while another one exists (a tool running several games).
  World* outer = g_current;
  MakeCurrent(this);
  ++time_.frameCount;
  time_.deltaTime = dt;
  time_.time += dt;
  time_.realtimeSinceStartup += realDt < 0 ? dt : realDt;

  for (std::size_t i = 0; i < inputHooks_.size(); ++i) inputHooks_[i]();
  RunFixedSteps(dt);
  RunUpdates();
  sequences_.ResumeFrame();
  tweens_.Update(dt);
  sequences_.ResumeEndOfFrame();
  scenes_.ApplyPending();
  for (std::size_t i = 0; i < endOfFrameHooks_.size(); ++i) endOfFrameHooks_[i]();
  FlushDestroyed();
  MakeCurrent(outer);
}

void World::FlushDestroyed() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> objects;
    objects.swap(destroyQueue_);
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);

    // Hooks first, while everything is still in memory; they may destroy more (next round).
    for (Component* c : comps) {
      if (c->liveEnabled_) SetLiveEnabled(c, false);
      // Cleared so that the object's pass below does not end it a second time when the object
      // was destroyed in the same frame.
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
    std::vector<GameObject*> subtree;
    for (GameObject* root : objects) {
      subtree.clear();
      subtree.push_back(root);
      for (std::size_t k = 0; k < subtree.size(); ++k)
        for (GameObject* ch : subtree[k]->children_) subtree.push_back(ch);
      for (GameObject* o : subtree)
        for (auto& c : o->components_) {
          Component* comp = c.get();
          comp->destroyed_ = true;
          sequences_.StopOwnedBy(comp);
          if (comp->liveEnabled_) SetLiveEnabled(comp, false);
          if (comp->awoken_) {
            comp->awoken_ = false;
            comp->OnDestroy();
          }
        }
    }
    // No sequence frame may outlive the component whose `this` it holds.
    sequences_.Collect();
    tweens_.DropDead();

    std::vector<std::unique_ptr<Component>> freed;
    for (Component* c : comps) {
      componentSlots_[c->handle_.index] = {nullptr, 0};
      freeComponents_.push_back(c->handle_.index);
      auto& list = c->object_->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      if (it != list.end()) {
        freed.push_back(std::move(*it));
        list.erase(it);
      }
    }
    if (!freed.empty()) PruneComponents();
    freed.clear();
    // Release the objects' slots first, prune the component lists once, then free the memory.
    std::vector<std::unique_ptr<GameObject>> graveyard;
    for (GameObject* root : objects) FreeObject(root, graveyard);
    if (!graveyard.empty()) PruneComponents();
    graveyard.clear();
  }
  sequences_.Collect();
}

void World::FreeObject(GameObject* root, std::vector<std::unique_ptr<GameObject>>& graveyard) {
  // Detach from the tree, then release the subtree's slots and memory.
  if (root->parent_) {
    auto& sib = root->parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), root);
    if (it != sib.end()) sib.erase(it);
    root->parent_ = nullptr;
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), root);
    if (it != roots_.end()) roots_.erase(it);
  }
  std::vector<GameObject*> order{root};
  for (std::size_t k = 0; k < order.size(); ++k)
    for (GameObject* ch : order[k]->children_) order.push_back(ch);
  for (GameObject* o : order)
    for (auto& c : o->components_) {
      componentSlots_[c->handle_.index] = {nullptr, 0};
      freeComponents_.push_back(c->handle_.index);
    }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CountName((*it)->name_, -1);
    const uint32_t index = (*it)->handle_.index;
    graveyard.push_back(std::move(objects_[index].object));
    objects_[index].generation = 0;
    freeObjects_.push_back(index);
    --liveObjects_;
  }
}

void World::PruneComponents() {
  const std::size_t live = componentSlots_.size() - freeComponents_.size();
  if (components_.size() > 2 * live + 256)
    std::erase_if(components_, [this](const Registered& r) { return Freed(r); });
  auto freed = [this](const Component* c) { return componentSlots_[c->handle_.index].component != c; };
  for (TypeList& typed : typeLists_) std::erase_if(typed.components, freed);
  for (auto* list : {&fixedUsers_, &updateUsers_, &pendingAwake_}) std::erase_if(*list, freed);
  std::erase_if(unstarted_, [this, &freed](const Unstarted& u) {
    if (!freed(u.component)) return false;
    if (!u.dormant) --undecided_;
    return true;
  });
}

double World::NextActivityTime() const {
  if (scenes_.HasPending() || !destroyQueue_.empty() || keepAwakeFrame_ == time_.frameCount)
    return time_.time;
  return std::min(sequences_.NextWakeTime(), tweens_.NextEventTime());
}

}  // namespace engine
