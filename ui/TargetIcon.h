#pragma once
#include <string>

#include "board/level/BoardTypes.h"
#include "engine/core/Handle.h"

struct LevelData;
namespace engine {
class GameObject;
}

// The picture of a level target, shared by the top bar and the target popup (which scale it
// differently). Empty for a colour the kind has no picture of.
std::string TargetIconPrefab(TARGET_TYPE type, int color);
// Whether a target slot of this kind is shown at all (no slot for none, score or unknown kinds).
bool TargetSlotShown(TARGET_TYPE type);
// One more of a slot collected: the amount shown counts down by one and the slot sparkles; at 0 the
// number gives way to the tick. The number is read back from the text, which is what is shown.
void CountDownTargetSlot(engine::ObjectHandle amount, engine::ObjectHandle tick, engine::ObjectHandle effect);
// A shown slot's looks: the icon of the level's target `slot` at `scale` (0: unchanged), its amount
// as the level gives it, the tick hidden. Showing the slot itself is the caller's.
void ShowTargetSlot(engine::GameObject& icon, engine::ObjectHandle amount, engine::ObjectHandle tick,
                    const LevelData& level, int slot, float scale);
