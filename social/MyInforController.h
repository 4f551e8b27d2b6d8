#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Singleton.h"

// The line a screen shows while a friend request is on its way, or why none goes out.
std::string SendingLine();

// The profile card: the player's name (editable), server id and code, a field to ask another
// player to be friends by id, and the way to the code scanner. Both fields are typed on the card's
// own keyboard, which shows while a field is being edited.
//
// Settings: "txPlaceholder", "inputFName" (a button with a Text child "Text": the name field),
// "txID", "ImgAvata", "inputFID" (the id field, likewise), "btnAddFriend", "txResultAddFriends",
// "imgQRCode", "btnScanQRCode", "popScanQR" (the scanner's opener), "keyboard" (keys
// "Key<letter or digit>", "KeySpace", "KeyDel", "KeyOk"), "closeButton".
class MyInforController : public engine::Singleton<MyInforController> {
 public:
  static constexpr std::size_t kMaxName = 20;
  static constexpr std::size_t kMaxId = 10;
  enum class Field { None, Name, Id };
  std::string nameInput, idInput;
  Field editing = Field::None;

  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Fills the card from the record and draws the code again.
  void ShowMe();
  void Edit(Field field);
  void Type(char c);
  void Delete();
  // The keyboard's OK: the name applied or the request by id sent, for the field being edited.
  void Confirm();
  void UpdateUserInfor_Name();
  void OnClickBtn_AddFriendByID();
  void SetTextResult(const std::string& text);
  void ScanQRCode();
  void Close();

  // The player's code as a picture resource, drawn again when the id changes; empty without an id
  // or when the picture cannot be kept.
  static std::string CodePicture(std::int32_t id);

 private:
  void ShowFields();
  engine::ChildPaths paths_;
  engine::ObjectHandle txPlaceholder, nameText_, txID, ImgAvata, idText_, txResultAddFriends, imgQRCode,
      keyboard_, popScanQR;
  bool awake_ = false;
};
