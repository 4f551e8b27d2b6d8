#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>

#include "engine/backend/sdl/Image.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/TestSupport.h"

// The game program itself on the fixture level 40.json, a 5 x 5 board of fixed pieces:
//   O R O R O
//   P Y P Y P
//   B B G B R     swapping (2,3) with (2,2) lines up three blue cookies
//   Y P Y P Y
//   O R O R O
namespace {

using engine::sdl::Image;

struct Geometry {
  float x0 = 0, y0 = 0, pitch = 0;  // window coordinates of cell (0,0)'s centre, cell to cell
  int X(int j) const { return static_cast<int>(std::lround(x0 + j * pitch)); }
  int Y(int i) const { return static_cast<int>(std::lround(y0 + i * pitch)); }
};

const char* kGeometryLine =
    R"(board 5x5: cell \(0,0\) at window \(([-\d.]+), ([-\d.]+)\), cell pitch ([\d.]+) px)";

Geometry GeometryOf(const std::smatch& m) {
  return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
}

// Mean colour of a small square around a point: glossy pieces vary pixel to pixel.
struct Mean {
  double r = 0, g = 0, b = 0;
  double Distance(const Mean& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
Mean MeanAround(const Image& img, int cx, int cy, int half = 6) {
  Mean m;
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      const uint32_t p = img.At(x, y);
      m.r += Image::Red(p);
      m.g += Image::Green(p);
      m.b += Image::Blue(p);
      ++n;
    }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

TEST(GameScreenshot, DummyDriverDrawsTheLevelInPlay) {
  testsupport::TempDir dir;
  const auto shot = dir / "level.png";
  auto [status, out] =
      e2e::Run({e2e::GameProgram().string(), "--level-file", e2e::Fixture("40.json").string(), "--screenshot",
                shot.string(), "--frames", "90", "--data-dir", (dir / "data").string(), "--offline"},
               {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, dir.Path(), 120);
  const std::string log = e2e::ReadAll(dir / "run.err");
  ASSERT_EQ(status, 0) << log;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex(kGeometryLine))) << log;
  const Geometry g = GeometryOf(m);
  auto img = Image::LoadPng(shot);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 720);
  ASSERT_EQ(img->height, 1280);

  // What the scene shows around the board is content; the pieces in their cells are the game's.
  const Mean blue = MeanAround(*img, g.X(0), g.Y(2));
  EXPECT_LT(MeanAround(*img, g.X(1), g.Y(2)).Distance(blue), 30)
      << "the same piece looks the same in every cell";
  EXPECT_LT(MeanAround(*img, g.X(3), g.Y(2)).Distance(blue), 30);
  EXPECT_GT(MeanAround(*img, g.X(2), g.Y(2)).Distance(blue), 100) << "the green piece between them differs";
  EXPECT_GT(MeanAround(*img, g.X(4), g.Y(2)).Distance(blue), 100) << "and so does the red one";
  EXPECT_GT(blue.b, blue.r + 60) << "blue is blue";
}

// The game in a real window on a private X server, played with xdotool.
class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      if (!e2e::Which(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    if (!x_.Start(900, 1400)) GTEST_SKIP() << "Xvfb does not start here";
    err_ = dir_ / "game.err";
    ASSERT_TRUE(game_.Start(
        e2e::WithWatchdog({e2e::GameProgram().string(), "--level-file", e2e::Fixture("40.json").string(),
                           "--data-dir", (dir_ / "data").string(), "--offline"}),
        Env(), dir_ / "game.out", err_));
    auto geometry = e2e::WaitForLine(err_, kGeometryLine, 60, &game_);
    ASSERT_TRUE(geometry) << Log();
    g_ = GeometryOf(*geometry);
    auto moves = e2e::WaitForLine(err_, R"(moves left (\d+))", 10, &game_);
    ASSERT_TRUE(moves) << Log();
    moves_ = std::stoi((*moves)[1]);
    // The level opens with its target sequence; the board takes swaps once it is over.
    ASSERT_TRUE(e2e::WaitForLine(err_, "board state WAITING_USER_SWAP", 60, &game_)) << Log();
    auto [status, id] = e2e::Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^TELLIMOOR$"},
                                 Env(), dir_.Path(), 20);
    ASSERT_EQ(status, 0) << "no game window found";
    window_ = id.substr(0, id.find('\n'));
    ASSERT_FALSE(window_.empty());
  }

  // Leak checking is off for the windowed game: SDL loads the X11 libraries at run time and unloads
  // them at exit, and what they (and D-Bus) keep for the process's lifetime then shows up as
  // leaks of no known library. The same program's own leaks are checked by the screenshot test
  // above, which runs it to the end on the dummy driver.
  std::vector<std::string> Env() const {
    return {"DISPLAY=" + x_.Display(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11",
            "ASAN_OPTIONS=detect_leaks=0"};
  }
  std::string Log() const { return e2e::ReadAll(err_); }
  int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return e2e::Run(args, Env(), dir_.Path(), 20).first;
  }

  // The swap shows in the log and costs one move; a screenshot of the window shows the board.
  void ExpectSwapAndScreenshot() {
    EXPECT_TRUE(e2e::WaitForLine(err_, R"(swap \(2,3\)->\(2,2\) valid)", 20, &game_)) << Log();
    EXPECT_TRUE(e2e::WaitForLine(err_, "moves left " + std::to_string(moves_ - 1) + "\n", 20, &game_))
        << Log();
    const auto shot = dir_ / "window.png";
    ASSERT_EQ(e2e::Run({"import", "-display", x_.Display(), "-window", window_, shot.string()}, Env(),
                       dir_.Path(), 30)
                  .first,
              0);
    auto img = Image::LoadPng(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 720);
    EXPECT_EQ(img->height, 1280);
    // The window shows the board; its last column takes no part in the move.
    EXPECT_LT(MeanAround(*img, g_.X(4), g_.Y(0)).Distance(MeanAround(*img, g_.X(4), g_.Y(4))), 30)
        << "orange, orange";
    EXPECT_GT(MeanAround(*img, g_.X(4), g_.Y(2)).Distance(MeanAround(*img, g_.X(4), g_.Y(1))), 100)
        << "red, purple";
  }

  // Escape is the back key, which leaves nothing by itself; a close (SDL turns the system's polite
  // stop into one, as it does the window's close button) saves and leaves with status 0.
  void ExpectBackStaysAndCloseLeaves() {
    Xdotool({"mousemove", "--window", window_, std::to_string(g_.X(2)), std::to_string(g_.Y(4)), "key",
             "Escape"});
    EXPECT_FALSE(game_.Wait(1.5)) << "the game left on Escape\n" << Log();
    kill(game_.Pid(), SIGTERM);  // the watchdog passes it on
    auto status = game_.Wait(20);
    ASSERT_TRUE(status) << "the game is still running after the close";
    EXPECT_EQ(*status, 0) << Log();
  }

  testsupport::TempDir dir_;
  e2e::Xvfb x_;
  e2e::Child game_;
  std::filesystem::path err_;
  Geometry g_;
  int moves_ = 0;
  std::string window_;
};

TEST_F(GameWindow, MouseDragOntoTheNeighbourSwapsAndUsesAMove) {
  const std::string w = window_;
  const int y = g_.Y(2), x0 = g_.X(3), x1 = g_.X(2);
  // Press on the blue piece at (2,3) and drag it left onto (2,2) in steps, as a hand would.
  std::vector<std::string> drag{
      "mousemove", "--window", w,    std::to_string(x0), std::to_string(y), "sleep", "0.2", "mousedown",
      "1",         "sleep",    "0.1"};
  for (int k = 1; k <= 4; ++k)
    for (const std::string& a :
         {std::string("mousemove"), std::string("--window"), w, std::to_string(x0 + (x1 - x0) * k / 4),
          std::to_string(y), std::string("sleep"), std::string("0.05")})
      drag.push_back(a);
  for (const char* a : {"sleep", "0.1", "mouseup", "1"}) drag.push_back(a);
  ASSERT_EQ(Xdotool(drag), 0);
  ExpectSwapAndScreenshot();
  ExpectBackStaysAndCloseLeaves();
}

TEST_F(GameWindow, ArrowKeysAndEnterSwapTheHighlightedCell) {
  // The cursor starts in the middle, (2,2); the first arrow only shows it.
  ASSERT_EQ(Xdotool({"mousemove", "--window", window_, std::to_string(g_.X(2)), std::to_string(g_.Y(4)),
                     "sleep", "0.1", "key", "--delay", "150", "Right", "Right", "Return", "Left"}),
            0);
  ExpectSwapAndScreenshot();
  ExpectBackStaysAndCloseLeaves();
}

}  // namespace
