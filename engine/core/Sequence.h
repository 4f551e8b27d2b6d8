#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct SequenceTask;
using SequenceId = uint64_t;

// A timed sequence: a coroutine that suspends on the waits below and is resumed by the world's
// scheduler. Write sequences as member coroutines of a component, taking parameters by value,
// and start them with Component::StartSequence. A sequence may also `co_await` another sequence
// directly, which runs it to its end before going on.
//
// GCC 12 miscompiles some coroutine forms, so: take awaiters only from the factory functions
// below, and pass a predicate as a named variable or a member function, never as a lambda
// expression written inside the co_await operand.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    SequenceTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

enum class WaitKind : uint8_t { None, Seconds, Frame, FixedStep, EndOfFrame, Poll, Realtime };

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct PollAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Waits until the first frame whose time is at least `seconds` after the current one (never the
// same frame, so Seconds(0) waits one frame).
WaitAwaiter Seconds(double seconds);
// Waits `seconds` of wall-clock time, measured in frames' real time.
WaitAwaiter RealSeconds(double seconds);
// Waits for the next frame.
WaitAwaiter NextFrame();
// Waits for the next fixed step (0.02 s of game time).
WaitAwaiter FixedStep();
// Waits for the end of the current frame, after tweens have moved.
WaitAwaiter EndOfFrame();
// While `condition` holds, waits 0.1 s and checks again; does not suspend when it is false at once.
PollAwaiter PollWhile(std::function<bool()> condition);

template <class T>
PollAwaiter PollWhile(T* object, bool (T::*member)() const) {
  return PollWhile(std::function<bool()>(std::bind(member, object)));
}

// Seconds between the checks of PollWhile.
inline constexpr double kPollInterval = 0.1;

}  // namespace engine
