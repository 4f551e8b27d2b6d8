#pragma once
#include "ui/PopupOpener.h"

// Opens the play scene's pause popup, for the pause button and the back key alike: only while the
// board waits for a swap, and it holds the board until the popup's close button lets play go on.
// During a move it opens nothing, so a cascade always runs to its end.
class PausePopupOpener : public PopupOpener {
 public:
  engine::GameObject* OpenPopup() override;
};
