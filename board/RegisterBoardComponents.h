#pragma once

// Registers the board's components for prefab and scene files, and the sorting layers the board
// draws in (back to front).
void RegisterBoardComponents();
