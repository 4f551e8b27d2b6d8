#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Singleton.h"
#include "engine/platform/VideoCamera.h"

// The code scanner: reads another player's code and makes that player a friend at once. The code
// comes from the device's camera when it has one, read once per frame, or from a picture the
// player picks among those in the pictures folder; the same reader serves both. At most one code
// is taken per opening: a player's code adds the friend, anything else ends the scanning with a
// line that says so.
//
// Settings: "imgCamera" (the viewfinder), "txResultAddFriend", "txStatus" (what to do), "pictureList" (the
// scroll content the picture rows go in), "pictureRow" (row template: a button with a Text child "Name"),
// "rowHeight", "closeButton".
class QRController : public engine::Singleton<QRController> {
 public:
  static constexpr std::size_t kMaxPictures = 60;
  bool m_bIsAddedFriend = false;
  std::unique_ptr<engine::VideoCamera> camTexture;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Reads the code in a picture file (what picking a row does).
  void ScanPicture(const std::filesystem::path& file);
  // A code was read: its text decides what happens.
  void CodeFound(const std::string& text);
  void SetTextResult(const std::string& text);
  void Close();

  // Where the player's pictures are: $TELLIMOOR_PICTURES, else the desktop's pictures folder
  // ($XDG_PICTURES_DIR, else ~/Pictures).
  static std::filesystem::path PicturesFolder();
  // The PNG and JPEG files there, newest first, at most kMaxPictures.
  static std::vector<std::filesystem::path> Pictures(const std::filesystem::path& folder);

 private:
  void ListPictures();
  engine::ChildPaths paths_;
  engine::ObjectHandle imgCamera, txResultAddFriend, txStatus, list_;
  std::string rowPrefab_;
  float rowHeight_ = 84;
};
