#pragma once
#include "board/level/BoardTypes.h"
#include "engine/core/Component.h"

class Node;

// A cage over a piece: the piece cannot move, and the first hit breaks the cage instead.
class Cage : public engine::Component {
 public:
  CAGE_TYPE type = CAGE_TYPE::NONE;
  Node* node = nullptr;
};
