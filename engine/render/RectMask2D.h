#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips everything below its object to its object's RectTransform rectangle: what lies outside is
// neither drawn nor hit by the pointer. Masks inside masks clip to the overlap of their rectangles.
// A scroll view's viewport carries one, so the list shows only through its window.
class RectMask2D : public Component {};

}  // namespace engine
