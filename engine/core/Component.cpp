/*
 * Connects a component to its world: enabling, waits and sequence starts are checked against the
 * object's state here, then handed to the World and its sequence scheduler. The world is reached
 * through object_, which GameObject::Attach sets, so a component must be attached before it uses
 * these services.
 */
#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

World& Component::GetWorld() const {
  return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; GameObject::RefreshActive calls DeliverAwake when
  // the object becomes active.
  if (destroyed_ || !object_->ActiveInHierarchy()) return;
  if (enabled)
    GetWorld().DeliverAwake(this);
  else
    GetWorld().SetLiveEnabled(this, false);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->ActiveInHierarchy();
}

SequenceId Component::StartSequence(Sequence sequence, std::string name) {
  // Like the engines this mirrors, an inactive object cannot run sequences.
  if (destroyed_ || !object_->ActiveInHierarchy() || object_->IsDestroyed()) return 0;
  return GetWorld().Sequences().Start(this, std::move(sequence), std::move(name));
}

void Component::StartWait(double seconds) {
  if (destroyed_ || !object_->ActiveInHierarchy() || object_->IsDestroyed()) return;
  GetWorld().Sequences().Hold(this, seconds);
}

void Component::StopSequence(SequenceId id) {
  // The id alone selects the sequence; whether this component owns it is not checked here.
  GetWorld().Sequences().Stop(id);
}
void Component::StopSequence(std::string_view name) {
  GetWorld().Sequences().StopNamed(this, name);
}
void Component::StopAllSequences() {
  GetWorld().Sequences().StopOwnedBy(this);
}
bool Component::IsSequenceRunning(SequenceId id) const {
  return GetWorld().Sequences().IsRunning(id);
}

void Component::Configure(const nlohmann::json&) {}

}  // namespace engine
