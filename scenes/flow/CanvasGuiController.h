#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

// The guide picture shown over the fade while a level loads: a hint about the game for the player
// to read. Lives for the whole run on a canvas of its own, drawn above the fade's.
class CanvasGuiController : public engine::Singleton<CanvasGuiController> {
 public:
  static CanvasGuiController*& Instance() { return instance; }

  engine::ObjectHandle pImgGuide;           // the image, a child of this object
  std::vector<std::string> spriteArrGuide;  // the guide pictures

  // The first levels get their own picture in order; later levels one at random.
  void ShowImageGui();
  void HideImageGui();
  // Puts guide picture `index` of the list in the image.
  void SetImageGuide(int index);
  bool Shown() const;
  // The picture in the image now (empty when none).
  std::string ShownPicture() const;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

 private:
  std::string imagePath_ = "Guide";
};
