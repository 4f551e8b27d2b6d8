/*
 * Runs coroutines as tasks: a sequence is resumed once on start, and again when the wait it
 * suspended with is over. The three frame phases each scan the task list for their own kinds of
 * wait and hand what is ready to Resume. Stopping or finishing only marks a task cancelled and
 * sets dirty_; Collect later destroys the coroutine frames. Plain timed waits live apart as holds,
 * and owned_ counts tasks and holds per owner.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Game time is a sum of float steps; a wait of 0.5 s must not miss the frame at 0.5 s by a rounding.
constexpr double kTimeEpsilon = 1e-6;
thread_local SequenceTask* g_running = nullptr;
}  // namespace

SequenceScheduler::~SequenceScheduler() {
  for (auto& t : tasks_)
    if (t->root) t->root.destroy();
}

SequenceTask* SequenceScheduler::Running() {
  return g_running;
}

// Runs the sequence up to its first suspension before returning, so its opening code executes
// inside the caller. An invalid sequence gives 0, which is never a task's id because ids count
// from 1.
SequenceId SequenceScheduler::Start(Component* owner, Sequence sequence, std::string name) {
  if (!sequence.Valid()) return 0;
  auto task = std::make_unique<SequenceTask>();
  task->scheduler = this;
  task->id = nextId_++;
  task->name = std::move(name);
  task->owner = owner;
  Sequence::Handle h = sequence.Release();
  h.promise().task = task.get();
  task->root = h;
  task->current = h;
  if (owner) ++owned_[owner];
  // The task lives on the heap, so this reference survives tasks_ growing when the sequence starts
  // others during Resume.
  SequenceTask& ref = *task;
  tasks_.push_back(std::move(task));
  SequenceId id = ref.id;
  Resume(ref);
  return id;
}

void SequenceScheduler::Hold(const Component* owner, double seconds) {
  // A negative wait counts as zero, yet the hold still lasts into a later frame: one made in frame
  // 7 ends in frame 8 at the earliest.
  holds_.push_back({time_.time + (seconds < 0 ? 0 : seconds), time_.frameCount, owner});
  if (owner) ++owned_[owner];
}

void SequenceScheduler::Release(const Component* owner) {
  if (!owner) return;
  if (auto o = owned_.find(owner); o != owned_.end() && --o->second == 0) owned_.erase(o);
}

void SequenceScheduler::Resume(SequenceTask& task) {
  if (task.cancelled) return;
  task.wait = WaitKind::None;
  task.condition = nullptr;
  // A running sequence may start another, which nests a Resume in this one; the outer task is put
  // back afterwards so that Running() is right again.
  SequenceTask* outer = g_running;
  g_running = &task;
  task.running = true;
  task.current.resume();
  task.running = false;
  // The wait a task is left in is set by the awaiter it suspended at, inside this resume.
  if (task.wait == WaitKind::FixedStep) mayWaitFixedStep_ = true;
  g_running = outer;
  if (task.root.done() || task.failed) {
    task.cancelled = true;
    dirty_ = true;
  }
}

void SequenceScheduler::Stop(SequenceId id) {
  for (auto& t : tasks_)
    if (t->id == id && !t->cancelled) {
      t->cancelled = true;
      dirty_ = true;
    }
}

void SequenceScheduler::StopNamed(const Component* owner, std::string_view name) {
  for (auto& t : tasks_)
    if (t->owner == owner && t->name == name && !t->cancelled) {
      t->cancelled = true;
      dirty_ = true;
    }
}

void SequenceScheduler::StopOwnedBy(const Component* owner) {
  // Ownerless tasks are not counted, so a null owner returns here and leaves them alone.
  if (!owned_.count(owner)) return;
  std::erase_if(holds_, [this, owner](const HeldWait& h) {
    if (h.owner != owner) return false;
    Release(owner);
    return true;
  });
  for (auto& t : tasks_)
    if (t->owner == owner && !t->cancelled) {
      t->cancelled = true;
      dirty_ = true;
    }
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
  for (const auto& t : tasks_)
    if (t->id == id) return !t->cancelled;
  return false;
}

std::size_t SequenceScheduler::Count() const {
  return holds_.size() + static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                                                [](const auto& t) { return !t->cancelled; }));
}

bool SequenceScheduler::Due(const SequenceTask& t) const {
  if (t.cancelled || t.running) return false;
  switch (t.wait) {
    case WaitKind::Frame:
      // Strictly later: a task suspended in frame 10 is due from frame 11, never twice in one
      // frame.
      return time_.frameCount > t.suspendFrame;
    case WaitKind::Seconds:
    case WaitKind::Poll:
      return time_.frameCount > t.suspendFrame && time_.time + kTimeEpsilon >= t.wakeTime;
    case WaitKind::Realtime:
      return time_.frameCount > t.suspendFrame && time_.realtimeSinceStartup + kTimeEpsilon >= t.wakeTime;
    default:
      return false;
  }
}

void SequenceScheduler::ResumeFixedStep() {
  // Most frames have no sequence on the fixed step; a headless jump runs many fixed steps.
  if (!mayWaitFixedStep_) return;
  // Only tasks that exist now: a sequence started by a resumed one waits for its own turn.
  bool waiting = false;
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    SequenceTask& t = *tasks_[i];
    if (t.cancelled || t.wait != WaitKind::FixedStep) continue;
    waiting = true;
    if (!t.running && time_.fixedStepCount > t.suspendFixedStep) Resume(t);
  }
  // A scan that found no waiter resumed nothing, so no new fixed-step wait can have appeared
  // during it.
  if (!waiting) mayWaitFixedStep_ = false;
}

void SequenceScheduler::ResumeFrame() {
  // A hold ends in the frame its sequence would have been resumed in.
  if (!holds_.empty())
    std::erase_if(holds_, [this](const HeldWait& h) {
      if (time_.frameCount <= h.suspendFrame || time_.time + kTimeEpsilon < h.wakeTime) return false;
      Release(h.owner);
      return true;
    });
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    SequenceTask& t = *tasks_[i];
    if (!Due(t)) continue;
    if (t.wait == WaitKind::Poll) {
      // The condition says whether to keep waiting: true puts the next check kPollInterval later
      // without touching the coroutine, false or no condition resumes it.
      if (t.condition && t.condition()) {
        t.suspendFrame = time_.frameCount;
        t.wakeTime = time_.time + kPollInterval;
        continue;
      }
    }
    Resume(t);
  }
}

// No frame number is compared, so a task that began this wait in ResumeFrame goes on in the same
// frame. One that waits for the end of frame again is left for the next pass.
void SequenceScheduler::ResumeEndOfFrame() {
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    SequenceTask& t = *tasks_[i];
    if (!t.cancelled && !t.running && t.wait == WaitKind::EndOfFrame) Resume(t);
  }
}

void SequenceScheduler::Collect() {
  if (!dirty_) return;
  // Cleared before any destructor runs, so that a stop made by one marks the list dirty for the
  // next call.
  dirty_ = false;
  // Destroying a frame runs destructors of its locals, which may stop other sequences: take the
  // dead tasks out first, then destroy them.
  std::vector<std::unique_ptr<SequenceTask>> dead;
  // A cancelled task that is still running stays, since destroying a coroutine that is not
  // suspended is undefined behaviour.
  auto it = std::stable_partition(tasks_.begin(), tasks_.end(),
                                  [](const auto& t) { return !t->cancelled || t->running; });
  for (auto d = it; d != tasks_.end(); ++d) dead.push_back(std::move(*d));
  tasks_.erase(it, tasks_.end());
  for (const auto& t : dead) Release(t->owner);
  for (auto& t : dead)
    if (t->root) t->root.destroy();
}

double SequenceScheduler::NextWakeTime() const {
  double next = std::numeric_limits<double>::infinity();
  for (const HeldWait& h : holds_) next = std::min(next, h.wakeTime);
  for (const auto& t : tasks_) {
    if (t->cancelled) continue;
    switch (t->wait) {
      case WaitKind::Seconds:
      case WaitKind::Poll:
        next = std::min(next, t->wakeTime);
        break;
      case WaitKind::Frame:
      case WaitKind::EndOfFrame:
      case WaitKind::FixedStep:
      case WaitKind::Realtime:
        next = std::min(next, time_.time);
        break;
      default:
        break;
    }
  }
  return next;
}

}  // namespace engine
