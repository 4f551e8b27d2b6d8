#pragma once

// What the win and lose popups share about the end of a level.

// The level whose popup the map opens on arrival after `level` (won, or skipped): the next one,
// except across a world's end, where the next world's own map starts; "LAST-CLICK-LEVEL" follows
// it so the map shows it.
void SetAutoPopupAfter(int level);
