/*
 * Sets the object's rectangle to 720 by 1280 once, at start.
 */
#include "scenes/flow/UIScrollViewport.h"

#include "engine/core/GameObject.h"
#include "engine/render/RectTransform.h"

void UIScrollViewport::Start() {
  if (auto* rect = Object().GetComponent<engine::RectTransform>()) rect->sizeDelta = {720, 1280};
}
