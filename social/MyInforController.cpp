/*
 * Runs the player's profile card: shows the stored record, lets the name and a friend's id be
 * typed on on-screen keys, and passes the results to the server controller. Key presses go to
 * Type, Delete and Confirm, which act on the field named by editing and then redraw through
 * ShowFields. Confirm stores a name locally before sending it, or sends a friend request whose
 * answer comes back through onRequestByIdResult. ShowMe resets the name field and ends editing,
 * but leaves a typed id in place.
 */
#include "social/MyInforController.h"

#include <cctype>

#include "data/ClientGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "online/ScreenBindings.h"
#include "online/ServerGameController.h"
#include "social/QRController.h"
#include "social/QrCode.h"
#include "social/TabbedLists.h"
#include "ui/AnimatedButton.h"
#include "ui/PopupOpener.h"

namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // A string of blanks alone has to be caught here, because substr throws when its start is npos.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

engine::ObjectHandle FieldText(const engine::ChildPaths& paths, engine::GameObject& root, const char* key) {
  engine::GameObject* f = paths.Find(root, key).Get();
  engine::GameObject* t = f ? f->FindChild("Text") : nullptr;
  return t ? t->Handle() : engine::ObjectHandle{};
}

}  // namespace

// The checks run in order, so a missing network is reported before a missing account. This only
// words the status; it sends nothing.
std::string SendingLine() {
  const ClientGameController* c = engine::Find<ClientGameController>();
  if (!engine::DeviceInfo::HasNetwork()) return "No network: nothing was sent";
  if (!c || !c->pMe || !c->pMe->bIsCreateOnServer || c->pMe->iIndex_Id <= 0)
    return "Not on the game server yet: try again later";
  return "Sending...";
}

// Id 1042 is written to code_1042.svg and registered as Social/Code_1042. The id in both names
// keeps one player's picture from standing in for another's. The path is registered only after the
// write has succeeded.
std::string MyInforController::CodePicture(std::int32_t id) {
  if (id <= 0) return "";
  const auto code = qr::Encode(std::to_string(id));
  if (!code) return "";
  const std::string path = "Social/Code_" + std::to_string(id);
  const auto file = engine::DataDirectory::File("codes") / ("code_" + std::to_string(id) + ".svg");
  // The error code keeps a failed directory creation from throwing; the write below reports the
  // failure instead.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  if (!engine::AtomicWriteFile(file, qr::ToSvg(*code, 256), &error)) {
    engine::Log::Warning("cannot keep the player's code picture: " + error);
    return "";
  }
  engine::Resources::SetFile(path, file);
  return path;
}

void MyInforController::Awake() {
  if (!ClaimInstance(false)) return;
  paths_.Bind(Object(), "txPlaceholder", txPlaceholder);
  paths_.Bind(Object(), "txID", txID);
  paths_.Bind(Object(), "ImgAvata", ImgAvata);
  paths_.Bind(Object(), "txResultAddFriends", txResultAddFriends);
  paths_.Bind(Object(), "imgQRCode", imgQRCode);
  paths_.Bind(Object(), "keyboard", keyboard_);
  paths_.Bind(Object(), "popScanQR", popScanQR);
  nameText_ = FieldText(paths_, Object(), "inputFName");
  idText_ = FieldText(paths_, Object(), "inputFID");
  const engine::Ref<MyInforController> self(this);
  // Wraps an action so that it runs only while the card still exists; a late press does nothing.
  auto on = [self](auto action) {
    return [self, action] {
      if (MyInforController* s = self.Get()) action(*s);
    };
  };
  ListenToButton(paths_.Find(Object(), "inputFName"), on([](MyInforController& s) { s.Edit(Field::Name); }));
  ListenToButton(paths_.Find(Object(), "inputFID"), on([](MyInforController& s) { s.Edit(Field::Id); }));
  ListenToButton(paths_.Find(Object(), "btnAddFriend"),
                 on([](MyInforController& s) { s.OnClickBtn_AddFriendByID(); }));
  ListenToButton(paths_.Find(Object(), "btnScanQRCode"), on([](MyInforController& s) { s.ScanQRCode(); }));
  ListenToButton(paths_.Find(Object(), "closeButton"), on([](MyInforController& s) { s.Close(); }));
  if (engine::GameObject* keys = keyboard_.Get())
    for (engine::GameObject* key : keys->Children()) {
      const std::string& n = key->Name();
      if (n == "KeyDel") {
        ListenToButton(key->Handle(), on([](MyInforController& s) { s.Delete(); }));
      } else if (n == "KeyOk") {
        ListenToButton(key->Handle(), on([](MyInforController& s) { s.Confirm(); }));
      } else if (n == "KeySpace") {
        ListenToButton(key->Handle(), on([](MyInforController& s) { s.Type(' '); }));
      } else if (n.size() == 4 && n.compare(0, 3, "Key") == 0) {
        // A name such as KeyA has four characters and gives 'A'; longer names not handled above
        // get no action.
        const char c = n[3];
        ListenToButton(key->Handle(), on([c](MyInforController& s) { s.Type(c); }));
      }
    }
  if (ServerGameController* server = engine::Find<ServerGameController>())
    server->onRequestByIdResult = [self](const std::string& line) {
      if (MyInforController* s = self.Get()) s->SetTextResult(line);
    };
  // Set after binding, so that an OnEnable coming earlier draws nothing; Awake draws the first
  // time itself.
  awake_ = true;
  ShowMe();
}

void MyInforController::OnEnable() {
  if (awake_ && IsInstance()) ShowMe();
}

void MyInforController::OnDestroy() {
  if (!IsInstance()) return;
  // A reply that lands after the card closed shows nowhere.
  if (ServerGameController* server = ServerGameController::instance) server->onRequestByIdResult = nullptr;
}

void MyInforController::ShowMe() {
  const ClientGameController* c = engine::Find<ClientGameController>();
  if (!c || !c->pMe) return;
  const PlayerUserInfor& me = *c->pMe;
  // An edit that was not confirmed is dropped here in favour of the stored name.
  nameInput = me.strName;
  screen::SetText(txPlaceholder, me.strName);
  screen::SetText(txID, "ID : " + std::to_string(me.iIndex_Id));
  if (!me.spriteAvata.empty()) screen::SetSprite(ImgAvata, me.spriteAvata);
  const std::string code = CodePicture(me.iIndex_Id);
  screen::SetSprite(imgQRCode, code);
  screen::SetActive(imgQRCode, !code.empty());
  editing = Field::None;
  ShowFields();
}

void MyInforController::Edit(Field field) {
  screen::ButtonSound();
  editing = field;
  ShowFields();
}

// A character that does not fit is ignored: names take letters, digits and spaces up to 20, ids
// digits up to 10. The casts are there because the ctype functions are undefined for most negative
// values. Typing A, N, N, space, L gives "Ann L".
void MyInforController::Type(char c) {
  if (editing == Field::None) return;
  std::string& f = editing == Field::Name ? nameInput : idInput;
  const bool fits = editing == Field::Name
                        ? (std::isalnum(static_cast<unsigned char>(c)) || c == ' ') && f.size() < kMaxName
                        : std::isdigit(static_cast<unsigned char>(c)) && f.size() < kMaxId;
  if (!fits) return;
  // Names read as typed on a phone: the first letter of each word a capital.
  if (editing == Field::Name && std::isalpha(static_cast<unsigned char>(c)))
    c = static_cast<char>(f.empty() || f.back() == ' ' ? std::toupper(c) : std::tolower(c));
  f += c;
  ShowFields();
}

void MyInforController::Delete() {
  std::string& f = editing == Field::Name ? nameInput : idInput;
  if (editing != Field::None && !f.empty()) f.pop_back();
  ShowFields();
}

void MyInforController::Confirm() {
  screen::ButtonSound();
  if (editing == Field::Name) UpdateUserInfor_Name();
  if (editing == Field::Id) OnClickBtn_AddFriendByID();
  // Cleared last, since the tests above need to know which field was being edited.
  editing = Field::None;
  ShowFields();
}

void MyInforController::UpdateUserInfor_Name() {
  if (nameInput.empty()) return;
  const std::string name = Trim(nameInput);
  ClientGameController* c = engine::Find<ClientGameController>();
  // Blanks alone are no name: the old one stays.
  if (name.empty() || !c || !c->pMe) {
    nameInput = c && c->pMe ? c->pMe->strName : nameInput;
    ShowFields();
    return;
  }
  // The trimmed name goes into the record and is saved before the server call, so it is kept
  // locally even when there is no server controller.
  nameInput = name;
  screen::SetText(txPlaceholder, name);
  c->pMe->strName = name;
  c->pMe->save_UserDataToXml();
  if (ServerGameController* server = engine::Find<ServerGameController>()) server->SVF_UpdateUserInfor_Name();
  ShowFields();
}

void MyInforController::OnClickBtn_AddFriendByID() {
  const auto id = qr::ParsePlayerId(idInput);
  if (!id) {
    if (!idInput.empty()) SetTextResult("An ID is a number, such as 1042");
    return;
  }
  ServerGameController* server = engine::Find<ServerGameController>();
  if (!server) return;
  // Shown before the request, so that an answer arriving during the call replaces this line and
  // not the other way round.
  SetTextResult(SendingLine());
  server->SVF_SendRequestFriendByID(*id);
}

void MyInforController::SetTextResult(const std::string& text) {
  screen::SetText(txResultAddFriends, text);
}

void MyInforController::ScanQRCode() {
  screen::ButtonSound();
  // While a scanner exists, no second one is opened.
  if (QRController::instance) return;
  if (auto* opener = engine::ComponentOf<PopupOpener>(popScanQR)) opener->OpenPopup();
}

void MyInforController::Close() {
  screen::ButtonSound();
  CloseScreen(Object());
}

void MyInforController::ShowFields() {
  // The underscore marks the field being edited and is added to the shown text only, never to the
  // stored input. The prompt for an id shows only when that field is empty and not being edited.
  const bool name = editing == Field::Name, id = editing == Field::Id;
  screen::SetText(nameText_, nameInput + (name ? "_" : ""));
  screen::SetText(idText_, idInput.empty() && !id ? "Friend's ID" : idInput + (id ? "_" : ""));
  screen::SetActive(keyboard_, editing != Field::None);
}
