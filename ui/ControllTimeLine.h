#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

// The play screen's opening: 1.5 s after the scene starts (the fade in is over by then) the
// background goes back to the plain layer, the bars and buttons are shown, and the opening
// animation plays: each of its beats gives one interface object a springy pop, in turn.
class ControllTimeLine : public engine::Component {
 public:
  struct Beat {
    std::string object;   // scene path
    float delay = 0;      // seconds after the opening starts
    float punch = 0.15f;  // how much bigger it springs
    float time = 0.45f;
  };
  std::string objBackGround, objTop, objBottom, objSettingBtn, objSearchBtn;
  std::vector<Beat> playableDirector;

  void Configure(const nlohmann::json& settings) override;
  void Start() override;

 private:
  engine::Sequence Opening();
};
