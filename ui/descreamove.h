#pragma once
#include "engine/core/Component.h"

// The punch of the top bar's moves text when the count changes.
class descreamove : public engine::Component {
 public:
  void punch();
};
