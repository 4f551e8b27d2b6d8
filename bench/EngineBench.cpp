#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// A board piece's worth of timed work: a looping sequence and a tween that restarts itself.
class Busy : public Component {
 public:
  int counter = 3;
  int ticks = 0;

  bool Waiting() const { return counter > 0; }
  Sequence WaitLoop() {
    for (;;) {
      co_await Seconds(0.1);
      ++ticks;
    }
  }
  // Polls a counter that Update keeps refilling, as the board's sequences poll theirs.
  Sequence PollLoop() {
    for (;;) {
      co_await PollWhile(this, &Busy::Waiting);
      ++ticks;
      counter = 3;
      co_await NextFrame();
    }
  }
  void Update() override {
    if (counter > 0 && GetWorld().GetTime().frameCount % 7 == 0) --counter;
  }
  void Punch() {
    GetWorld().Tweens().PunchScale(&Object(), {0.2f, 0.2f, 0},
                                   {.time = 0.5f, .onComplete = [this] { Punch(); }});
  }
  void Travel() {
    const Vec3 to = Object().Position().x > 0 ? Vec3{-5, 0, 0} : Vec3{5, 0, 0};
    GetWorld().Tweens().MoveTo(&Object(), to, {.time = 2, .onComplete = [this] { Travel(); }});
  }
};

void BM_WorldFrame(benchmark::State& state) {
  World w;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    auto* b = w.CreateObject("piece " + std::to_string(i))->AddComponent<Busy>();
    if (i % 2 == 0) {
      b->StartSequence(b->WaitLoop());
      b->Punch();
    } else {
      b->StartSequence(b->PollLoop());
      b->Travel();
    }
  }
  for (int i = 0; i < 120; ++i) w.Step(1 / 60.0f);  // past every first step and start-up
  for (auto _ : state) w.Step(1 / 60.0f);
  state.SetItemsProcessed(state.iterations() * objects);
}

BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(1000);

}  // namespace
