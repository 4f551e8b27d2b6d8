/*
 * Connects coroutines to the scheduler through the SequenceTask that a chain of awaiting sequences
 * shares. Awaiting a child makes it the task's current coroutine, and its end hands that place
 * back to the parent. The wait awaiters don't resume anything themselves; they record in the task
 * what is being waited for.
 */
#include "engine/core/Sequence.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // After an exception the parent is not resumed, so a failure in a child ends the whole chain.
  // The no-op handle returns control to whoever resumed it.
  if (p.continuation && p.task && !p.task->failed) {
    p.task->current = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception being handled, to learn its type and message.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("sequence " + (task ? "'" + task->name + "'" : std::string("?")) +
             " ended by an exception: " + what);
  if (task) task->failed = true;
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->current = handle_;
  // Returning the handle starts the child by direct transfer, without nesting a resume call on the
  // stack.
  return handle_;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
  SequenceTask* task = h.promise().task;
  if (!task) return;
  const Time& t = task->scheduler->time();
  task->wait = kind;
  task->suspendFrame = t.frameCount;
  task->suspendFixedStep = t.fixedStepCount;
  // The wake time belongs to the clock of its kind: RealSeconds(2) at real time 10 stores 12,
  // whatever the game time is.
  task->wakeTime = (kind == WaitKind::Realtime ? t.realtimeSinceStartup : t.time) + seconds;
}

void PollAwaiter::await_suspend(Sequence::Handle h) noexcept {
  SequenceTask* task = h.promise().task;
  if (!task) return;
  const Time& t = task->scheduler->time();
  task->wait = WaitKind::Poll;
  task->suspendFrame = t.frameCount;
  task->wakeTime = t.time + kPollInterval;
  // await_ready has already tested the condition once; it now moves to the task for the later
  // checks.
  task->condition = std::move(condition);
}

WaitAwaiter Seconds(double seconds) {
  return {WaitKind::Seconds, seconds < 0 ? 0 : seconds};
}
WaitAwaiter RealSeconds(double seconds) {
  return {WaitKind::Realtime, seconds < 0 ? 0 : seconds};
}
WaitAwaiter NextFrame() {
  return {WaitKind::Frame, 0};
}
WaitAwaiter FixedStep() {
  return {WaitKind::FixedStep, 0};
}
WaitAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0};
}
PollAwaiter PollWhile(std::function<bool()> condition) {
  return PollAwaiter{std::move(condition)};
}

}  // namespace engine
