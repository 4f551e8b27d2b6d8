#pragma once
#include <array>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/GameSession.h"

// Reading the game's window the way the window tests do: colours of a screenshot, texts as words
// or digits, the board's cells from the game's log, and a swap that lines up three on a board.
namespace e2e::screen {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The mean colour of a rectangle of a screenshot.
inline Rgb MeanColour(const fs::path& picture, const e2e::UiRect& r, const fs::path& scratch) {
  const std::string geometry =
      std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
  auto [status, out] = e2e::Run({"convert", picture.string(), "-crop", geometry, "+repage", "-scale", "1x1!",
                                 "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"},
                                {}, scratch);
  Rgb c;
  std::istringstream(out) >> c.r >> c.g >> c.b;
  return c;
}
// A square of side 2 * half around a point.
inline e2e::UiRect Around(int x, int y, int half) {
  return {x - half, y - half, 2 * half, 2 * half};
}

inline bool Gold(Rgb c) {
  return c.r > c.b + 70 && c.g > c.b + 30;
}
inline bool Grey(Rgb c) {
  return std::abs(c.r - c.b) < 40 && std::abs(c.g - c.b) < 40;
}
inline bool Blue(Rgb c) {
  return c.b > c.r + 50 && c.b > c.g + 20;
}
inline bool Purple(Rgb c) {
  return c.r > c.g + 30 && c.b > c.g + 50;
}

// What the player reads as words: letters, digits and spaces (a ribbon's edges read as dashes).
inline std::string Words(const std::string& read) {
  std::string w;
  for (char ch : read)
    if (std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ') w += ch;
  // A mark read off a ribbon's edge and dropped above leaves its blank behind.
  const auto first = w.find_first_not_of(' ');
  return first == std::string::npos ? "" : w.substr(first, w.find_last_not_of(' ') - first + 1);
}

// What the player reads as a number: digits only ("12,000" is 12000).
inline std::string Digits(const std::string& read) {
  std::string d;
  for (char ch : read)
    if (std::isdigit(static_cast<unsigned char>(ch))) d += ch;
  return d;
}

// Light letters on a coloured ground (a badge, a button), made black on white for the recogniser
// and read as one word: pixels brighter than `threshold` (a percentage of white) are the letters.
inline std::string ReadLightWord(e2e::GameSession& s, const e2e::UiRect& r, const std::string& allowed,
                                 int threshold = 60) {
  const fs::path shot = s.Screenshot("light.png"), cut = s.Scratch() / "light-cut.png";
  const std::string geometry =
      std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
  e2e::Run({"convert", shot.string(), "-crop", geometry, "+repage", "-resize", "300%", "-colorspace", "gray",
            "-threshold", std::to_string(threshold) + "%", "-negate", cut.string()},
           {}, s.Scratch());
  return e2e::Run(
             {"tesseract", cut.string(), "stdout", "--psm", "8", "-c", "tessedit_char_whitelist=" + allowed},
             {"OMP_THREAD_LIMIT=1"}, s.Scratch())
      .second;
}

// A booster's count as the player reads it: light digits on a dark badge, read as one word (the
// recogniser's line reader misses a lone digit).
inline std::string ReadCount(e2e::GameSession& s, const e2e::UiRect& r) {
  return Digits(ReadLightWord(s, r, "0123456789"));
}
inline std::string ReadCountUntil(e2e::GameSession& s, const e2e::UiRect& r, const std::string& expected,
                                  double seconds) {
  std::string read;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do read = ReadCount(s, r);
  while (read != expected && std::chrono::steady_clock::now() < end);
  return read;
}

// Where the board's cells are in the window, from the game's log.
struct Board {
  float x0 = 0, y0 = 0, pitch = 0;
  int X(int j) const { return static_cast<int>(x0 + j * pitch); }
  int Y(int i) const { return static_cast<int>(y0 + i * pitch); }
};
inline std::optional<Board> BoardOnScreen(e2e::GameSession& s) {
  auto m =
      s.WaitLine(R"(board \d+x\d+: cell \(0,0\) at window \(([-\d.]+), ([-\d.]+)\), cell pitch ([\d.]+) px)");
  if (!m) return std::nullopt;
  return Board{std::stof((*m)[1]), std::stof((*m)[2]), std::stof((*m)[3])};
}

// A swap that lines up three on a board given as {"grid": colours, "cage": held cells} (the
// simulator's final board, or the one the window logs as it hands the board to the player):
// [row, column, row step, column step].
inline std::optional<std::array<int, 4>> LineUpSwap(const nlohmann::json& final) {
  const auto& grid = final["grid"];
  const auto& cage = final["cage"];
  const int rows = static_cast<int>(grid.size()), columns = static_cast<int>(grid[0].size());
  // A cell that cannot take part (off the board, held, or no colour) has a value of its own, below
  // zero, so that no three of them pass for a line. Cells off the board by up to two are asked for.
  auto at = [&](std::vector<std::vector<int>>& g, int i, int j) {
    const bool free = i >= 0 && j >= 0 && i < rows && j < columns && cage[i][j] == 0 && g[i][j] > 0;
    return free ? g[i][j] : -1 - ((i + 3) * (columns + 6) + (j + 3));
  };
  auto lines = [&](std::vector<std::vector<int>>& g, int i, int j) {
    const int t = at(g, i, j);
    for (auto [di, dj] : {std::pair{0, 1}, std::pair{1, 0}})
      for (int k = -2; k <= 0; ++k) {
        int same = 0;
        for (int n = 0; n < 3; ++n) same += at(g, i + (k + n) * di, j + (k + n) * dj) == t;
        if (same == 3) return true;
      }
    return false;
  };
  std::vector<std::vector<int>> g = grid.get<std::vector<std::vector<int>>>();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      for (auto [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
        if (at(g, i, j) < 0 || at(g, i + di, j + dj) < 0) continue;
        std::swap(g[i][j], g[i + di][j + dj]);
        const bool forms = lines(g, i, j) || lines(g, i + di, j + dj);
        std::swap(g[i][j], g[i + di][j + dj]);
        if (forms) return std::array{i, j, di, dj};
      }
  return std::nullopt;
}

}  // namespace e2e::screen
