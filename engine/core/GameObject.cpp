/*
 * Implements the scene tree: names, components, activity, parent links and transforms. A node's
 * place lives in two spots, its own parent_ and the list holding it, which is the parent's
 * children_ or the world's roots_, and the two must change together. Activity is cached in
 * activeInHierarchy_ and pushed down the tree by RefreshActive, while world transforms are not
 * cached but computed through the parents on each call.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"

namespace engine {
namespace {

Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  // The old name must be counted down before it is overwritten, or the world's name counts drift.
  world_->CountName(name_, -1);
  name_ = std::move(name);
  world_->CountName(name_, 1);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The raw pointer is taken first because the move empties the owner. The back pointer and
  // ownership are in place before the world learns of the component.
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  world_->RegisterComponent(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the cached state from the parent's. Children are visited even if this object did not
// change; for a child whose own state is unchanged, no component is notified.
void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Hooks run from this loop may attach components and reallocate the vector, so it uses an
    // index and rereads the size.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (now) {
        world_->DeliverAwake(c);
      } else {
        world_->SetLiveEnabled(c, false);
        // Deactivating an object stops the sequences of its components.
        world_->Sequences().StopOwnedBy(c);
      }
    }
  }
  // A child's Awake or OnEnable may move it out (a singleton goes to the root): walk a copy so
  // the siblings after it are not skipped; one that left was refreshed by its own SetParent.
  if (children_.empty()) return;
  const std::vector<GameObject*> children = children_;
  for (GameObject* child : children)
    if (child->parent_ == this) child->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  // Refusing itself and its own descendants keeps the tree free of cycles, which the recursive
  // parent walks need in order to end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // World values are computed through the parent chain, so they must be read before the links
  // change.
  const Vec3 pos = Position();
  const float rot = Rotation();
  const Vec3 scale = LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  } else {
    auto& roots = world_->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), this));
  }
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    world_->roots_.push_back(this);
  // Runs after relinking because the setters convert through the new parent. Without the flag the
  // local values stay, and the object shifts with its new parent.
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally. On an axis where the
    // parent's scale is zero, the world scale is taken as it is.
    localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                   ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  // Comes last so that hooks triggered by the move see the final parent and transform.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int GameObject::SiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : world_->roots_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
  auto& sib = parent_ ? parent_->children_ : world_->roots_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the removal, so the index counts the remaining siblings: in A, B, C, moving A to
  // 2 or beyond gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  // "Panel/Score" first matches Panel among the children, then Score below it. The first match in
  // sibling order wins and is not revisited if the rest fails. An empty path returns this object;
  // inactive children are found too, but those awaiting destruction are skipped.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* c : cur->children_)
      if (!c->pendingDestroy_ && c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move: (1, 0) with scale 2, rotation 90 and position (5, 0) becomes
  // (5, 2).
  Vec3 p = RotateZ(Scale(local, localScale_), localRotation_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse, outermost parent first. An axis with zero scale cannot be
  // inverted and yields 0.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = RotateZ(p - localPosition_, -localRotation_);
  return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
          localScale_.z != 0 ? p.z / localScale_.z : 0};
}

Vec3 GameObject::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::Rotation() const {
  // Angles add up without wrapping, so 350 under 20 reads 370.
  return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void GameObject::SetRotation(float degrees) {
  localRotation_ = parent_ ? degrees - parent_->Rotation() : degrees;
}

Vec3 GameObject::LossyScale() const {
  // Multiplies per axis and ignores rotation, so it is only approximate below a rotated object
  // with unequally scaled parents.
  return parent_ ? Scale(parent_->LossyScale(), localScale_) : localScale_;
}

}  // namespace engine
