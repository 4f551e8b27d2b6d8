#pragma once
#include <functional>

#include "engine/core/ChildPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/AnimatedButton.h"

// A button the player cannot press: greyed and deaf to presses.
void DisableButton(engine::GameObject* o);
// Closes a popup with the animation that suits where it is: the short one while it is still
// opening, the full one once it stands open.
void ClosePopupObject(engine::GameObject* popup);
// A music or sound switch of a settings popup, flipped by its own button.
void ListenToAudioSwitch(engine::GameObject* o);
