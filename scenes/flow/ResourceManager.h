#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Pictures of a scene drawn from other files: a full-size variant, or on a small screen its
// "360p/" variant, which weighs a fraction of it.
class ResourceManager : public engine::Component {
 public:
  struct MyTexture {
    std::string TextAssetPath;  // the replacement picture, without the size prefix
    std::string TextureRef;     // the picture it replaces
  };
  static constexpr int kSmallScreenHeight = 700;
  std::vector<MyTexture> ReplacementTextures;

  // "360p/" below 700 pixels of screen height, else nothing.
  static std::string Prefix(int screenHeight);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

 private:
  engine::Sequence Replace();
};
