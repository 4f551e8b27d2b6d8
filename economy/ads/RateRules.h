#pragma once

// When the rate prompts are due: the map's rate panel and the play scene's rate menu after a win.
// Here, below the popups, so the win popup can ask.
namespace rate {
// The map panel's rule: P levels finished this run, every N (0 never, -1 always), from level L on.
bool MapPanelDue(int levelsPlayed, int everyN, int level, int minLevel);
// Whether the play scene's rate menu follows a win of `level` ("never" not chosen, a listed level).
bool IsShowRateAtLevel(int level);
}  // namespace rate
