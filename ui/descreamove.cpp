/*
 * Punches the object's x and y scale for 1.5 s.
 */
#include "ui/descreamove.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void descreamove::punch() {
  GetWorld().Tweens().PunchScale(&Object(), {1.5f, 1.5f, 0}, {.name = "MovesPunch", .time = 1.5f});
}
