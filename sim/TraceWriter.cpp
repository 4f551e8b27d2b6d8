/*
 * Turns board callbacks into JSON objects, one to a line. A handler gets a stamped object from
 * Event, adds its own fields and moves it into Write, where the line reaches the stream. The
 * enabled flag is tested in the handlers to spare the work of building the object, and again in
 * Write, so lines passed in from elsewhere obey it too. Item types go out as their integer values.
 */
#include "sim/TraceWriter.h"

#include <cmath>

#include "engine/core/World.h"

using nlohmann::ordered_json;

namespace {
ordered_json Cell(int i, int j) {
  return ordered_json::array({i, j});
}
}  // namespace

// ordered_json keeps keys in the order they are added, so a line starts with t and ev and the
// caller's fields follow. A time of 1.23449 becomes 1234 after scaling and rounding, and is
// written as 1.234.
ordered_json TraceWriter::Event(const char* kind) const {
  ordered_json e;
  // Millisecond resolution: game time is a sum of frame steps, and the trace must read the same
  // on every machine.
  e["t"] = std::round(world_.GetTime().time * 1000.0) / 1000.0;
  e["ev"] = kind;
  return e;
}

// Ends the line with a newline character and no flush, which leaves buffering to the stream's
// owner.
void TraceWriter::Write(ordered_json line) {
  if (enabled_) out_ << line.dump() << '\n';
}

void TraceWriter::OnState(GAME_STATE s) {
  if (!enabled_) return;
  auto e = Event("state");
  e["state"] = std::string(GameStateName(s));
  Write(std::move(e));
}
void TraceWriter::OnSwap(int fi, int fj, int ti, int tj, bool valid) {
  if (!enabled_) return;
  auto e = Event("swap");
  e["from"] = Cell(fi, fj);
  e["to"] = Cell(ti, tj);
  e["valid"] = valid;
  Write(std::move(e));
}
void TraceWriter::OnNext(int i, int j, ITEM_TYPE type) {
  if (!enabled_) return;
  auto e = Event("next");
  e["cell"] = Cell(i, j);
  e["type"] = static_cast<int>(type);
  Write(std::move(e));
}
void TraceWriter::OnDestroy(int i, int j, ITEM_TYPE type) {
  if (!enabled_) return;
  auto e = Event("destroy");
  e["cell"] = Cell(i, j);
  e["type"] = static_cast<int>(type);
  Write(std::move(e));
}
void TraceWriter::OnSpawn(int i, int j, ITEM_TYPE type, std::string_view cause) {
  if (!enabled_) return;
  auto e = Event("spawn");
  e["cell"] = Cell(i, j);
  e["type"] = static_cast<int>(type);
  e["cause"] = std::string(cause);
  Write(std::move(e));
}
void TraceWriter::OnChange(int i, int j, ITEM_TYPE type) {
  if (!enabled_) return;
  auto e = Event("change");
  e["cell"] = Cell(i, j);
  e["type"] = static_cast<int>(type);
  Write(std::move(e));
}
void TraceWriter::OnMove(int fi, int fj, int ti, int tj) {
  if (!enabled_) return;
  auto e = Event("move");
  e["from"] = Cell(fi, fj);
  e["to"] = Cell(ti, tj);
  Write(std::move(e));
}
void TraceWriter::OnScore(int score) {
  if (!enabled_) return;
  auto e = Event("score");
  e["score"] = score;
  Write(std::move(e));
}
void TraceWriter::OnMoves(int left) {
  if (!enabled_) return;
  auto e = Event("moves");
  e["left"] = left;
  Write(std::move(e));
}
void TraceWriter::OnWaffle(int i, int j, int layersLeft) {
  if (!enabled_) return;
  auto e = Event("waffle");
  e["cell"] = Cell(i, j);
  e["layers"] = layersLeft;
  Write(std::move(e));
}
void TraceWriter::OnCage(int i, int j) {
  if (!enabled_) return;
  auto e = Event("cage");
  e["cell"] = Cell(i, j);
  Write(std::move(e));
}
void TraceWriter::OnCollect(int slot, int left) {
  if (!enabled_) return;
  auto e = Event("collect");
  e["slot"] = slot;
  e["left"] = left;
  Write(std::move(e));
}
void TraceWriter::OnHint(const std::vector<int>& cells) {
  if (!enabled_) return;
  auto e = Event("hint");
  // Cells as [row, column], like every other event.
  const int columns = columns_;
  ordered_json list = ordered_json::array();
  // Hint cells arrive as single numbers counted row by row: with 9 columns, 23 becomes [2, 5].
  // Until SetColumns has set a positive width the number is kept as [0, 23], which also avoids
  // dividing by zero.
  for (int order : cells)
    list.push_back(columns > 0 ? Cell(order / columns, order % columns) : Cell(0, order));
  e["cells"] = std::move(list);
  Write(std::move(e));
}
void TraceWriter::OnRegenerate() {
  if (enabled_) Write(Event("regenerate"));
}
void TraceWriter::OnPopup(const std::string& name) {
  if (!enabled_) return;
  auto e = Event("popup");
  e["name"] = name;
  Write(std::move(e));
}
void TraceWriter::OnEnd(bool win, int score, int stars, int bonusCoins) {
  // No early return here: with tracing off the object is still built, and Write drops it.
  auto e = Event("end");
  e["result"] = win ? "win" : "lose";
  e["score"] = score;
  e["stars"] = stars;
  e["bonus"] = bonusCoins;
  Write(std::move(e));
}
