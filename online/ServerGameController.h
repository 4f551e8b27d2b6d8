#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/platform/HttpClient.h"

// The game server's only client. Once per run its start-up sequence creates the player on the
// server, or refreshes the player and pushes the level results the server does not hold yet;
// afterwards it sends single requests for the level end, the friends screens, the profile card and
// the social login. Every request is a form POST with the key code first, sent only while the
// device reports network access and never repeated; replies go to the profile coordinator
// (ProfileSync) on the main thread. A reply that is not what the server should send is logged and
// changes nothing: the game goes on with the local record.
class ServerGameController : public engine::Singleton<ServerGameController> {
 public:
  std::string strGameDirectory = "Tellimoor2020";
  std::string strURL_GetOnlineAvatarLink = "/GetOnlineAvatarLink.php";
  std::string strURL_CreateUser = "/CreateUser.php";
  std::string strURL_UpdateUserInfor = "/UpdateUserInfor.php";
  std::string strURL_GetUserInforFromServer = "/GetUserInforFromServer.php";
  std::string strURL_GetRandomUserNotFriends = "/GetRandomUserNotFriends.php";
  std::string strURL_SendRequestFriendFromListIDAndReload = "/SendRequestFriendFromListIDAndReload.php";
  std::string strURL_SendRequestFriendByID = "/SendRequestFriendByID.php";
  std::string strURL_SendAcceptFriendFromID = "/SendAcceptFriendFromID.php";
  std::string strURL_AddFriendNowByQRCode = "/AddFriendNowByQRCode.php";
  std::string strURL_PushLevelsComplete = "/PushLevelComplete.php";
  std::string strURL_PushLevelsNotSynch = "/PushLevelToSynch.php";

  // The last reply parsed as JSON.
  nlohmann::json m_JsonData;

  // The screens that show a friend request's outcome hand their line writers here while they are
  // open (and clear them when they close): the profile card's result line, the QR screen's, and
  // the friends screen's refresh.
  std::function<void(const std::string& line)> onRequestByIdResult;
  std::function<void(const std::string& line)> onQrCodeResult;
  std::function<void()> onFriendsListChanged;
  std::function<void()> onFriendAddedByQrCode;

  // Scene setting "strGameDirectory".
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnDestroy() override;

  // The start-up sequence: the player created on the server or refreshed, unsynchronised results
  // pushed. Runs once per run (a second call does nothing); the local part (the record loaded or
  // created) is done when it returns, the requests answer later.
  void RunStartupSequence();
  bool StartupSequenceRan() const { return m_bStartupDone; }

  // The package identifier and the studio's text, Base64 without the trailing "=".
  std::string GetKeycode() const;
  // The endpoint's address under the server base address and the game directory.
  std::string Address(std::string_view endpoint) const;

  void SVF_GetOnlineAvatarLink();
  void SVF_CreateUser_SaveToXML();
  void SVF_CreateUser_PushLevelData();
  void SVF_GetUserInforFromServer();
  void SVF_GetRandomUserNotFriends();
  void SVF_PushLevelsComplete(int levelIndex, std::int32_t score);
  void SVF_PushLevelsNotSynch();
  void SVF_SendRequestFriendFromListAndReload();
  void SVF_SendAcceptFriendFromID(std::int32_t friendId);
  void SVF_SendRequestFriendByID(std::int32_t friendId);
  void SVF_AddFriendNowByQRCode(std::int32_t friendId);
  void SVF_UpdateUserInfor_Name();
  void SVF_UpdateUserInfor_Fb_Name();
  void SVF_UpdateUserInfor_LevelStar();

  // The line a friend request's "result" gives (trimmed first): the profile card's for a request
  // by id, the QR screen's for an add by QR code; empty for an unknown result.
  static std::string ResultLine(std::string_view result, const std::string& name, bool qrCode);

 private:
  using OnReply = std::function<void(ServerGameController&, const std::string& body)>;
  // Sends the form (the key code first) when the device has network; `onReply` runs on a
  // transfer that ended with a 2xx reply, while this service still exists. False when nothing was
  // sent.
  bool Send(std::string_view endpoint, engine::HttpFields fields, OnReply onReply);
  // A form about another player (the player's id and the friend's), sent only for a player the
  // server knows; `sayOffline` logs the missing network as the friend screens want it said.
  bool SendAboutFriend(std::string_view endpoint, std::int32_t friendId, bool sayOffline, OnReply onReply);
  // The reply as a JSON object, kept in m_JsonData; nothing (logged) otherwise.
  std::optional<nlohmann::json> Object(std::string_view endpoint, const std::string& body);
  void CreateUser(bool withLevelData);

  bool m_bStartupDone = false;
};
