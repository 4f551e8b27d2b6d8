#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

struct Time;

class SequenceScheduler;

struct SequenceTask {
  SequenceScheduler* scheduler = nullptr;
  SequenceId id = 0;
  std::string name;
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> current;  // the innermost running sequence of the task
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  uint64_t suspendFrame = 0;
  uint64_t suspendFixedStep = 0;
  std::function<bool()> condition;
  bool running = false;
  bool cancelled = false;
  bool failed = false;
};

// Owns every suspended sequence of a world and resumes them in the frame phases.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  ~SequenceScheduler();

  SequenceId Start(Component* owner, Sequence sequence, std::string name);
  // What a sequence that only waits `seconds` and ends would leave: a wake-up of the clock, owned
  // and stopped like a sequence, counted by Count, without a coroutine frame to make and resume.
  void Hold(const Component* owner, double seconds);
  void Stop(SequenceId id);
  void StopNamed(const Component* owner, std::string_view name);
  void StopOwnedBy(const Component* owner);
  bool IsRunning(SequenceId id) const;
  std::size_t Count() const;

  void ResumeFixedStep();
  void ResumeFrame();
  void ResumeEndOfFrame();
  // Destroys the frames of stopped sequences; they are suspended by now.
  void Collect();

  // Earliest game time at which a suspended sequence may need resuming; infinity when none waits
  // on time, and the current time when one waits for a frame or the end of a frame.
  double NextWakeTime() const;

  const Time& time() const { return time_; }
  static SequenceTask* Running();

 private:
  void Resume(SequenceTask& task);
  // One task or hold of `owner` fewer.
  void Release(const Component* owner);
  bool Due(const SequenceTask& task) const;

  const Time& time_;
  std::vector<std::unique_ptr<SequenceTask>> tasks_;
  // Tasks and holds per owner: most destroyed objects own none, and a board in a long cascade holds
  // thousands of tasks, so a stop for an owner without any must not walk them all.
  std::unordered_map<const Component*, std::size_t> owned_;
  struct HeldWait {
    double wakeTime;
    uint64_t suspendFrame;
    const Component* owner;
  };
  std::vector<HeldWait> holds_;
  SequenceId nextId_ = 1;
  bool dirty_ = false;
  // False once a scan found no task waiting for a fixed step; only a resumed task can start such
  // a wait again. A headless jump over idle time runs dozens of fixed steps a frame.
  bool mayWaitFixedStep_ = true;
};

}  // namespace engine
