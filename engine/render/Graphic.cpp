/*
 * Loads the settings of pictures and texts, the shared graphic ones first. Enumerated choices come
 * as words: a missing word keeps the current choice, while an unknown one selects the fallback.
 */
#include "engine/render/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonSettings.h"

namespace engine {

void Graphic::Configure(const nlohmann::json& s) {
  ReadSetting(s, "color", color);
  ReadSetting(s, "raycastTarget", raycastTarget);
}

void Image::Configure(const nlohmann::json& s) {
  Graphic::Configure(s);
  ReadSetting(s, "sprite", sprite);
  ReadSetting(s, "fillAmount", fillAmount);
  ReadSetting(s, "preserveAspect", preserveAspect);
  std::string t;
  // Any word but "filled" means Simple.
  if (ReadSetting(s, "imageType", t)) type = t == "filled" ? Type::Filled : Type::Simple;
  std::string m;
  if (ReadSetting(s, "fillMethod", m))
    fillMethod = m == "vertical" ? FillMethod::Vertical
                 : m == "radial" ? FillMethod::Radial360
                                 : FillMethod::Horizontal;
}

void Text::Configure(const nlohmann::json& s) {
  // Text's constructor turns raycastTarget off; the shared settings read here can turn it on again
  // for a single text.
  Graphic::Configure(s);
  ReadSetting(s, "text", text);
  ReadSetting(s, "fontSize", fontSize);
  ReadSetting(s, "bold", bold);
  ReadSetting(s, "outlineColor", outlineColor);
  ReadSetting(s, "wrap", wrap);
  ReadSetting(s, "lineSpacing", lineSpacing);
  ReadSetting(s, "bestFit", bestFit);
  ReadSetting(s, "minFontSize", minFontSize);
  std::string a;
  // Any word but "left" and "right" centres the text.
  if (ReadSetting(s, "alignment", a))
    alignment = a == "left" ? Alignment::Left : a == "right" ? Alignment::Right : Alignment::Center;
}

}  // namespace engine
