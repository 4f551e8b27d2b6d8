#pragma once

class Board;

// Asks the renderer to make every effect's pictures ready while the level is still quiet: a big
// move starts dozens of effects in one frame, and each picture seen for the first time would be
// rasterised in it.
void WarmEffectPictures(Board& board);
