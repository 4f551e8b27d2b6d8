/*
 * Scans a QR code from camera frames or a chosen picture file and sends the player id in it to the
 * server as a friend request. Awake binds the widgets and hooks the server's result line, and
 * Start opens the camera and lists the pictures. Update and ScanPicture both decode a grey picture
 * and hand the first text to CodeFound, which ends the scanning. From then on m_bIsAddedFriend
 * blocks both sources, and the server's answer arrives through the callback as a new result line.
 */
#include "social/QRController.h"

#include <algorithm>
#include <cstdlib>

#include "data/ClientGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/RectTransform.h"
#include "online/ScreenBindings.h"
#include "online/ServerGameController.h"
#include "social/MyInforController.h"
#include "social/QrCode.h"
#include "social/TabbedLists.h"
#include "ui/AnimatedButton.h"

void QRController::Configure(const nlohmann::json& settings) {
  paths_.Keep(settings);
  rowPrefab_ = settings.value("pictureRow", rowPrefab_);
  rowHeight_ = settings.value("rowHeight", rowHeight_);
}

void QRController::Awake() {
  // An object that does not get the instance stops here, and the IsInstance tests in Start, Update
  // and OnDestroy keep it idle afterwards.
  if (!ClaimInstance(false)) return;
  paths_.Bind(Object(), "imgCamera", imgCamera);
  paths_.Bind(Object(), "txResultAddFriend", txResultAddFriend);
  paths_.Bind(Object(), "txStatus", txStatus);
  paths_.Bind(Object(), "pictureList", list_);
  const engine::Ref<QRController> self(this);
  ListenToButton(paths_.Find(Object(), "closeButton"), [self] {
    if (QRController* s = self.Get()) s->Close();
  });
  if (ServerGameController* server = engine::Find<ServerGameController>())
    server->onQrCodeResult = [self](const std::string& line) {
      if (QRController* s = self.Get()) s->SetTextResult(line);
    };
}

void QRController::OnDestroy() {
  // Without this test, an object that never became the instance would clear the callback that the
  // working scanner has set.
  if (!IsInstance()) return;
  if (ServerGameController* server = ServerGameController::instance) server->onQrCodeResult = nullptr;
  camTexture.reset();
}

void QRController::Start() {
  if (!IsInstance()) return;
  std::string why;
  camTexture = engine::VideoCamera::OpenFirst(engine::DeviceInfo::ScreenWidth(),
                                              engine::DeviceInfo::ScreenHeight(), why);
  if (camTexture)
    screen::SetText(txStatus, "Hold a friend's code in front of the camera, or pick a picture of it below");
  else
    screen::SetText(txStatus, "No camera here: pick a picture of a friend's code below");
  // Having no camera is an ordinary case and is told only to the player; any other reason for
  // failing to open one is also logged.
  if (!camTexture && why != "no camera") engine::Log::Info("no camera for the code scanner: " + why);
  ListPictures();
}

void QRController::Update() {
  // Runs until a code is taken. With no camera there is nothing to poll, and pictures remain the
  // only source.
  if (!IsInstance() || !camTexture || m_bIsAddedFriend) return;
  std::string error;
  const auto frame = camTexture->Grab(error);
  // No frame with an empty error is not a failure: the next Update simply asks again.
  if (!frame) {
    if (!error.empty()) engine::Log::Warning(error);
    return;
  }
  const qr::Read read = qr::Decode(*frame);
  if (!read.error.empty()) {
    engine::Log::Warning("code scanner: " + read.error);
    return;
  }
  if (!read.texts.empty()) CodeFound(read.texts.front());
}

void QRController::ScanPicture(const std::filesystem::path& file) {
  screen::ButtonSound();
  // Once a code has been taken, further picks only make the button sound. An unreadable picture,
  // or one without a code, does not set the flag, so the player can pick another.
  if (m_bIsAddedFriend) return;
  const std::string name = file.filename().string();
  std::string error;
  const auto picture = engine::ReadGreyPicture(file, error);
  if (!picture) {
    SetTextResult("Cannot read " + name + ": " + error);
    return;
  }
  const qr::Read read = qr::Decode(*picture);
  if (!read.error.empty()) {
    engine::Log::Warning("code scanner: " + read.error + " on " + name);
    SetTextResult("Cannot read " + name + ": pick another picture");
    return;
  }
  if (read.texts.empty()) {
    SetTextResult("No code found in " + name + ": pick another picture");
    return;
  }
  CodeFound(read.texts.front());
}

void QRController::CodeFound(const std::string& text) {
  // Set before the text is looked at, so a foreign text or the player's own code ends the scanning
  // too. The flag means that a code was taken, not that a friend was added.
  m_bIsAddedFriend = true;
  camTexture.reset();  // one code per opening: the camera has done its work
  const auto id = qr::ParsePlayerId(text);
  if (!id) {
    SetTextResult("This is not a TELLIMOOR player's code");
    return;
  }
  const ClientGameController* c = engine::Find<ClientGameController>();
  // This comparison needs the local player record; without it the id goes on to the server
  // unchecked.
  if (c && c->pMe && c->pMe->iIndex_Id == *id) {
    SetTextResult("That is your own code");
    return;
  }
  ServerGameController* server = engine::Find<ServerGameController>();
  if (!server) return;
  // The waiting line is written before the call, so that an answer arriving during the call is not
  // overwritten by it.
  SetTextResult(SendingLine());
  server->SVF_AddFriendNowByQRCode(*id);
}

void QRController::SetTextResult(const std::string& text) {
  screen::SetText(txResultAddFriend, text);
}

void QRController::Close() {
  screen::ButtonSound();
  CloseScreen(Object());
}

std::filesystem::path QRController::PicturesFolder() {
  // A variable that is set but empty counts as unset. Without a usable HOME the result is
  // "./Pictures", relative to the working directory.
  if (const char* p = std::getenv("TELLIMOOR_PICTURES"); p && *p) return p;
  if (const char* p = std::getenv("XDG_PICTURES_DIR"); p && *p) return p;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / "Pictures";
}

std::vector<std::filesystem::path> QRController::Pictures(const std::filesystem::path& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code ec;
  // The error_code forms keep a missing or unreadable folder from throwing: the loop then does not
  // run and the list is empty. An error midway ends the loop with the files found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    // Lower-casing lets "PHOTO.JPG" pass as ".jpg"; the unsigned char parameter keeps tolower
    // defined for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    // If the time cannot be read, last_write_time returns the smallest time value, which puts the
    // file at the end of the list.
    found.emplace_back(it->last_write_time(e2), it->path());
  }
  // Files with equal times are ordered by path, so the order does not depend on how the directory
  // is walked.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<std::filesystem::path> out;
  for (const auto& f : found) {
    // The limit is applied after sorting; applied while walking, it could drop the newest files.
    if (out.size() == kMaxPictures) break;
    out.push_back(f.second);
  }
  return out;
}

void QRController::ListPictures() {
  engine::GameObject* list = list_.Get();
  const engine::Prefab* prefab = rowPrefab_.empty() ? nullptr : engine::Prefab::Get(rowPrefab_);
  if (!list || !prefab) return;
  const auto folder = PicturesFolder();
  const auto pictures = Pictures(folder);
  if (pictures.empty()) SetTextResult("No pictures in " + folder.string());
  float y = 0;
  const engine::Ref<QRController> self(this);
  for (const auto& file : pictures) {
    engine::GameObject* row = prefab->Instantiate(GetWorld(), list);
    row->SetName("Picture " + file.filename().string());
    if (auto* rect = row->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, -y});
    if (engine::GameObject* name = row->FindChild("Name"))
      screen::SetText(name->Handle(), file.filename().string());
    // The file path is captured by value, because the list it comes from is gone when ListPictures
    // returns.
    ListenToButton(row->Handle(), [self, file] {
      if (QRController* s = self.Get()) s->ScanPicture(file);
    });
    y += rowHeight_;
  }
  // The content gets the height of all rows together: three rows of 84 sit at 0, -84 and -168 and
  // make it 252 high.
  if (auto* rect = list->GetComponent<engine::RectTransform>()) rect->sizeDelta.y = y;
}
