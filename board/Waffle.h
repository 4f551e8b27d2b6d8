#pragma once
#include "board/level/BoardTypes.h"
#include "engine/core/Component.h"

class Node;

// A floor layer under a piece: one, two or three layers, each taken by a hit on the cell.
class Waffle : public engine::Component {
 public:
  WAFFLE_TYPE type = WAFFLE_TYPE::NONE;
  Node* node = nullptr;
};
