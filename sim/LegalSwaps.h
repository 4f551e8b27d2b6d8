#pragma once
#include <vector>

#include "sim/ScenarioRunner.h"

class Board;
class Item;

// The piece in cell (i, j), or null for no cell or an empty one.
const Item* PieceAt(const Board& board, int i, int j);

// The swaps a player could make now that the board takes as a move: two neighbouring movable
// pieces that make a line, and, with `specialPairs`, every swap of two special pieces (two
// breakers, or a rainbow with a cookie, a breaker or a rainbow), once from each side. Swaps making
// lines are listed once each (rightwards or downwards).
std::vector<ScenarioAction> LegalSwaps(const Board& board, bool specialPairs = true);
