#pragma once
#include "engine/core/Component.h"

// A button that closes the popup it sits in (a message's OK), with the click sound, once.
class ClosePopupButton : public engine::Component {
 public:
  void Start() override;

 private:
  bool closed_ = false;
};
