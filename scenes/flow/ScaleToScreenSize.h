#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// A background picture, one of several at random, stretched over the whole camera view.
class ScaleToScreenSize : public engine::Component {
 public:
  static constexpr int kCandidates = 5;  // the first five of `bg` are drawn from
  std::vector<std::string> bg;

  void Configure(const nlohmann::json& settings) override;
  void Start() override;
};
