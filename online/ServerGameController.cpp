/*
 * Exchanges the player's data with the game server by form posts. A request takes its fields from
 * the player record, Send adds the keycode and posts them, and the reply goes to a handler that
 * passes it to ProfileSync, marks levels as synchronised or tells a screen callback. Created holds
 * back requests about a player until the server has given an id. RunStartupSequence chooses the
 * first requests from the state of the local record. Handlers receive the controller as a
 * parameter and look up other objects afresh, since those may be gone by the time a reply comes.
 */
#include "online/ServerGameController.h"

#include <openssl/evp.h>

#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "data/ProfileConfig.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "online/OnlineHttp.h"
#include "online/ProfileSync.h"
#include "online/ReplyJson.h"

using nlohmann::json;

namespace {

constexpr const char* kSuccess = "5011";
constexpr const char* kNoResult = "404";

std::string Base64WithoutPadding(const std::string& text) {
  // Base64 writes 4 characters for every 3 bytes begun, and EVP_EncodeBlock adds a closing NUL,
  // hence the + 1. Five bytes need 4 * (7 / 3) + 1 = 9; the call returns 8, the resize drops the
  // NUL, and removing one "=" leaves 7 characters.
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  out.resize(static_cast<std::size_t>(n));
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

// The pointer stays owned by the controller. Use it within the current call and do not capture it
// in a reply handler.
PlayerUserInfor* Me() {
  ClientGameController* c = engine::Find<ClientGameController>();
  return c && c->pMe ? c->pMe.get() : nullptr;
}

// The player as the server knows them: requests about a player need the server's id, which a
// player still uncreated there does not have (their results go with the creation at a later start).
PlayerUserInfor* Created() {
  PlayerUserInfor* me = Me();
  return me && me->bIsCreateOnServer && me->iIndex_Id > 0 ? me : nullptr;
}

// Text of nothing but blanks gives "". For " OK\r\n" first is 1 and last is 2, so two characters
// are kept.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void ServerGameController::Configure(const json& settings) {
  engine::ReadSetting(settings, "strGameDirectory", strGameDirectory);
}

void ServerGameController::Awake() {
  // An object that does not become the instance installs nothing, so the hook is set by the one in
  // service.
  if (!ClaimInstance()) return;
  // A better level result goes to the server as soon as it is stored.
  GameData::SetLevelResultPush([](int levelIndex, std::int32_t score) {
    // The hook captures no pointer and finds the service at each call, so a result stored when
    // there is none is simply not pushed.
    if (ServerGameController* s = engine::Find<ServerGameController>())
      s->SVF_PushLevelsComplete(levelIndex, score);
  });
}

void ServerGameController::OnDestroy() {
  // Only the instance removes the hook; otherwise destroying a surplus object would cut off the
  // one in service.
  if (IsInstance()) GameData::SetLevelResultPush(nullptr);
}

std::string ServerGameController::GetKeycode() const {
  // The package identifier and the configured text are joined with nothing between them, then
  // encoded. Send puts the result into each request.
  return Base64WithoutPadding(engine::DeviceInfo::PackageIdentifier() + ProfileConfig().strKeycodeText);
}

std::string ServerGameController::Address(std::string_view endpoint) const {
  // BaseAddress supplies the "/" after the server address. Nothing is put between the directory
  // and the endpoint, so strGameDirectory has to bring its own separator.
  return BaseAddress(ProfileConfig().strServerURL) + strGameDirectory + std::string(endpoint);
}

// False means nothing was sent because there is no network; true means only that the request was
// handed to the client. onReply runs only after a successful transfer and while this controller
// lives, so a caller must not count on being called back. The body it gets may still be empty or
// an error code.
bool ServerGameController::Send(std::string_view endpoint, engine::HttpFields fields, OnReply onReply) {
  if (!engine::DeviceInfo::HasNetwork()) return false;
  fields.insert(fields.begin(), {ProfileConfig().strField_KEYCODE, GetKeycode()});
  // The transfer can outlast this object, so the callback holds a Ref and tests it instead of
  // capturing `this`.
  const engine::Ref<ServerGameController> self(this);
  OnlineHttp().Post(Address(endpoint), fields, [self, onReply](const engine::HttpResponse& r) {
    // A failed transfer was logged by the client; nothing else happens.
    ServerGameController* s = self.Get();
    if (!r.ok || !s) return;
    onReply(*s, r.body);
  });
  return true;
}

std::optional<json> ServerGameController::Object(std::string_view endpoint, const std::string& body) {
  auto parsed = reply::Parse(body, endpoint);
  if (!parsed) return std::nullopt;
  // Stored before the kind is tested, so m_JsonData holds the last reply that parsed, even one
  // refused just below. Text that is not JSON leaves it as it was.
  m_JsonData = *parsed;
  if (!parsed->is_object()) {
    engine::Log::Warning(std::string(endpoint) + ": the reply is not a JSON object; nothing changes");
    return std::nullopt;
  }
  return parsed;
}

void ServerGameController::RunStartupSequence() {
  if (m_bStartupDone) return;
  // Set before anything else, so a second call does nothing, even if the first one returned early.
  m_bStartupDone = true;
  ClientGameController* c = engine::Find<ClientGameController>();
  if (!c || !c->pMe) return;
  // The avatar links do not depend on the player, so they are asked for before the local record is
  // loaded.
  SVF_GetOnlineAvatarLink();
  const bool online = engine::DeviceInfo::HasNetwork();
  // The local record first, whatever the network does: a creation that never answers still leaves
  // a player who can play and keep results (it stays uncreated on the server until a later start).
  const bool existing = c->LoadOrCreateLocalProfile();
  if (!online) return;
  // A record made just now has no results to send, so the creation carries the device field alone.
  if (!existing) {
    SVF_CreateUser_SaveToXML();
    return;
  }
  // A player from an earlier run whom the server does not know yet is created together with the
  // progress made so far.
  if (!c->pMe->bIsCreateOnServer) {
    SVF_CreateUser_PushLevelData();
    return;
  }
  SVF_GetUserInforFromServer();
  // Results the server has not confirmed are sent again here. This is the retry for pushes that
  // failed in an earlier run.
  if (c->GET_pMeJsonLevelsNotSynch()) SVF_PushLevelsNotSynch();
}

void ServerGameController::SVF_GetOnlineAvatarLink() {
  Send(strURL_GetOnlineAvatarLink, {}, [](ServerGameController& s, const std::string& body) {
    // An empty body or the no-result code means there are no links, and the current online set
    // stays.
    if (body.empty() || body == kNoResult) return;
    // Parsed directly and not through Object, because the links come as an array, which Object
    // would refuse.
    auto links = reply::Parse(body, s.strURL_GetOnlineAvatarLink);
    if (!links) return;
    s.m_JsonData = *links;
    ProfileSync::SET_OnlineAvatarFromJson(&*links);
  });
}

// Both forms of creation share this path. The reply is handled in a fixed order: check the id,
// fill the record, mark the levels the server took, write the files, then ask for the rest of the
// player's data.
void ServerGameController::CreateUser(bool withLevelData) {
  PlayerUserInfor* me = Me();
  if (!me) return;
  const ConfigGameManager& f = ProfileConfig();
  engine::HttpFields fields = {{f.strField_IMEI_ID, me->strImei_Id}};
  if (withLevelData) {
    fields.insert(fields.end(), {{f.strField_ID_FB, me->strId_Fb},
                                 {f.strField_NAME, me->strName},
                                 {f.strField_LEVEL, std::to_string(GameData::GetLevelActive())},
                                 {f.strField_STAR, std::to_string(me->iStar)},
                                 {f.strField_COIN, std::to_string(me->iCoin)},
                                 {f.strField_INDEX_ICON, std::to_string(me->iIndex_Icon)},
                                 {f.strField_BOOSTER_VALUE, me->get_stringBoosterCurrentValue()}});
    ClientGameController* c = engine::Find<ClientGameController>();
    // With no pending level the field is still sent, as empty text.
    fields.push_back({f.strField_JSON_LEVELS, c ? c->GET_pMeJsonLevelsNotSynch().value_or("") : ""});
  }
  Send(strURL_CreateUser, std::move(fields),
       [withLevelData](ServerGameController& s, const std::string& body) {
         if (body.empty() || body == kNoResult) {
           engine::Log::Warning(s.strURL_CreateUser + ": no player came back (\"" + body +
                                "\"); the player stays uncreated until the next start");
           return;
         }
         auto player = s.Object(s.strURL_CreateUser, body);
         if (!player) return;
         // Tested before the record is touched, because SetPlayerInfor_Me_FromJson marks the
         // player as created. A missing id, one that is not a whole number and 0 are all refused,
         // which leaves the creation to the next start.
         if (!reply::IntMember(*player, "index_id").value_or(0)) {
           engine::Log::Warning(s.strURL_CreateUser +
                                ": the reply has no player id; the player stays uncreated");
           return;
         }
         ProfileSync::SetPlayerInfor_Me_FromJson(&*player);
         ClientGameController* c = engine::Find<ClientGameController>();
         if (!c || !c->pMe) return;
         // Only the creation with level data sent results, so only then can the reply name levels
         // as taken.
         if (withLevelData)
           if (auto synched = reply::TextMember(*player, "level_synch_result"))
             c->SET_pMeLevelSynchedFromString(*synched);
         // Written after the record and the marks are complete, so the files hold the new id
         // together with the synchronisation state.
         c->pMe->save_UserDataToXml();
         c->pMe->save_UserLevelToXml();
         // Works only now: Created lets the request through once the flag and the id are in the
         // record.
         s.SVF_GetUserInforFromServer();
       });
}

void ServerGameController::SVF_CreateUser_SaveToXML() {
  CreateUser(false);
}

void ServerGameController::SVF_CreateUser_PushLevelData() {
  CreateUser(true);
}

// The id is copied into the fields as text, so the request does not depend on the record staying
// alive.
void ServerGameController::SVF_GetUserInforFromServer() {
  PlayerUserInfor* me = Created();
  if (!me) return;
  Send(strURL_GetUserInforFromServer, {{ProfileConfig().strField_INDEX_ID, std::to_string(me->iIndex_Id)}},
       [](ServerGameController& s, const std::string& body) {
         if (auto bundle = s.Object(s.strURL_GetUserInforFromServer, body))
           ProfileSync::SetPlayerInfor_All_FromJson(*bundle);
       });
}

void ServerGameController::SVF_GetRandomUserNotFriends() {
  PlayerUserInfor* me = Created();
  if (!me) return;
  Send(strURL_GetRandomUserNotFriends, {{ProfileConfig().strField_INDEX_ID, std::to_string(me->iIndex_Id)}},
       [](ServerGameController& s, const std::string& body) {
         // This reply has the same form as the full player bundle, so it goes through the same
         // method, ranks and saving included.
         if (auto bundle = s.Object(s.strURL_GetRandomUserNotFriends, body))
           ProfileSync::SetPlayerInfor_All_FromJson(*bundle);
       });
}

// Called by the hook set in Awake for each better result. For a player not yet created it sends
// nothing; the stored result goes along with the creation.
void ServerGameController::SVF_PushLevelsComplete(int levelIndex, std::int32_t score) {
  PlayerUserInfor* me = Created();
  if (!me) return;
  const ConfigGameManager& f = ProfileConfig();
  Send(strURL_PushLevelsComplete,
       {{f.strField_INDEX_ID, std::to_string(me->iIndex_Id)},
        {f.strField_LEVEL, std::to_string(levelIndex)},
        {f.strField_SCORE, std::to_string(score)},
        {f.strField_STAR, std::to_string(me->iStar)},
        {f.strField_COIN, std::to_string(me->iCoin)},
        {f.strField_LEVEL_ACTIVE, std::to_string(GameData::GetLevelActive())},
        {f.strField_BOOSTER_VALUE, me->get_stringBoosterCurrentValue()}},
       [levelIndex](ServerGameController& s, const std::string& body) {
         // The whole body must equal the success code. Anything else leaves the level unmarked, so
         // a later push can include it.
         if (body != kSuccess) {
           engine::Log::Warning(s.strURL_PushLevelsComplete + ": the server did not confirm level index " +
                                std::to_string(levelIndex) + " (\"" + body.substr(0, 40) +
                                "\"); it stays unsynchronised");
           return;
         }
         if (ClientGameController* c = engine::Find<ClientGameController>())
           c->SET_pMeLevelSynchedFromString(std::to_string(levelIndex));
       });
}

void ServerGameController::SVF_PushLevelsNotSynch() {
  PlayerUserInfor* me = Created();
  ClientGameController* c = engine::Find<ClientGameController>();
  if (!me || !c) return;
  const auto levels = c->GET_pMeJsonLevelsNotSynch();
  // No pending level means no request, so the progress fields are not sent by themselves.
  if (!levels) return;
  const ConfigGameManager& f = ProfileConfig();
  // The progress goes with the results: coins won and boosters used while offline would otherwise
  // reach the server only with the next level pushed.
  Send(strURL_PushLevelsNotSynch,
       {{f.strField_INDEX_ID, std::to_string(me->iIndex_Id)},
        {f.strField_JSON_LEVELS, *levels},
        {f.strField_STAR, std::to_string(me->iStar)},
        {f.strField_COIN, std::to_string(me->iCoin)},
        {f.strField_LEVEL_ACTIVE, std::to_string(GameData::GetLevelActive())},
        {f.strField_BOOSTER_VALUE, me->get_stringBoosterCurrentValue()}},
       [](ServerGameController& s, const std::string& body) {
         auto result = s.Object(s.strURL_PushLevelsNotSynch, body);
         if (!result) return;
         // Only the levels the server names are marked. Sending one is not enough, so a level it
         // leaves out stays pending.
         auto synched = reply::TextMember(*result, "level_synch_result");
         if (!synched) {
           engine::Log::Warning(s.strURL_PushLevelsNotSynch +
                                ": the reply names no level; they stay unsynchronised");
           return;
         }
         if (ClientGameController* now = engine::Find<ClientGameController>())
           now->SET_pMeLevelSynchedFromString(*synched);
       });
}

void ServerGameController::SVF_SendRequestFriendFromListAndReload() {
  PlayerUserInfor* me = Created();
  ClientGameController* c = engine::Find<ClientGameController>();
  // With no player picked there is nothing to ask for, and the lists are not reloaded either.
  if (!me || !c || c->pList_UserAddFriends.empty()) return;
  std::string ids;
  for (const PlayerBasicInfor& p : c->pList_UserAddFriends)
    ids += (ids.empty() ? "" : ",") + std::to_string(p.iIndex_Id);
  const ConfigGameManager& f = ProfileConfig();
  Send(strURL_SendRequestFriendFromListIDAndReload,
       {{f.strField_INDEX_ID, std::to_string(me->iIndex_Id)}, {f.strField_LIST_FRIEND_INDEX_ID, ids}},
       [](ServerGameController& s, const std::string& body) {
         if (auto lists = s.Object(s.strURL_SendRequestFriendFromListIDAndReload, body))
           ProfileSync::ReloadAfterFriendRequests(*lists);
       });
}

// Shared by the requests that name one other player. sayOffline decides only whether being offline
// is logged; Send tests the network in either case. False means nothing was sent, for lack of a
// created player or of a network.
bool ServerGameController::SendAboutFriend(std::string_view endpoint, std::int32_t friendId, bool sayOffline,
                                           OnReply onReply) {
  PlayerUserInfor* me = Created();
  if (!me) return false;
  if (sayOffline && !engine::DeviceInfo::HasNetwork()) {
    engine::Log::Info("Dont have internet");
    return false;
  }
  const ConfigGameManager& f = ProfileConfig();
  return Send(endpoint,
              {{f.strField_INDEX_ID, std::to_string(me->iIndex_Id)},
               {f.strField_FRIEND_INDEX_ID, std::to_string(friendId)}},
              std::move(onReply));
}

void ServerGameController::SVF_SendAcceptFriendFromID(std::int32_t friendId) {
  SendAboutFriend(strURL_SendAcceptFriendFromID, friendId, false,
                  [](ServerGameController& s, const std::string& body) {
                    auto friends = s.Object(s.strURL_SendAcceptFriendFromID, body);
                    if (!friends) return;
                    ProfileSync::SetPlayerInfor_FriendsList_FromJson(*friends);
                    // Called after the list has been extended, so a screen that redraws from it
                    // sees the new friends.
                    if (s.onFriendsListChanged) s.onFriendsListChanged();
                  });
}

// Turns the server's result word into the line to show. An unknown word gives an empty line, which
// both callers take as nothing to show. qrCode matters only for "OK", because a scanned code adds
// the friend at once while an id only sends a request.
std::string ServerGameController::ResultLine(std::string_view result, const std::string& name, bool qrCode) {
  const std::string r = Trimmed(result);
  if (r == "OK")
    return qrCode ? "System have been added " + name + " to friends" : "A request sent to " + name;
  if (r == "EXIST") return "The user was in list Request or Friend";
  if (r == "NO_EXIST") return "The user not exit, Please check ID again!";
  if (r == "ERROR") return "Have error when add, Please try again later";
  return "";
}

void ServerGameController::SVF_SendRequestFriendByID(std::int32_t friendId) {
  SendAboutFriend(
      strURL_SendRequestFriendByID, friendId, true, [](ServerGameController& s, const std::string& body) {
        auto result = s.Object(s.strURL_SendRequestFriendByID, body);
        if (!result || !s.onRequestByIdResult) return;
        // Here the name stands at the top level of the reply; a missing one leaves the sentence
        // without a name.
        const std::string line = ResultLine(reply::TextMember(*result, "result").value_or(""),
                                            reply::TextMember(*result, "name").value_or(""), false);
        if (!line.empty()) s.onRequestByIdResult(line);
      });
}

void ServerGameController::SVF_AddFriendNowByQRCode(std::int32_t friendId) {
  SendAboutFriend(strURL_AddFriendNowByQRCode, friendId, true,
                  [](ServerGameController& s, const std::string& body) {
                    auto result = s.Object(s.strURL_AddFriendNowByQRCode, body);
                    if (!result || !s.onQrCodeResult) return;
                    // Trimmed here as well as in ResultLine, because the word itself is compared
                    // with "OK" below.
                    const std::string outcome = Trimmed(reply::TextMember(*result, "result").value_or(""));
                    std::string name;
                    if (result->contains("DataFriendAdded"))
                      name = reply::TextMember((*result)["DataFriendAdded"], "name").value_or("");
                    const std::string line = ResultLine(outcome, name, true);
                    if (outcome == "OK") {
                      s.onQrCodeResult(line);
                      ProfileSync::AddAFriendToList(*result);
                      // Comes after AddAFriendToList, so the listener finds the friend already in
                      // the list.
                      if (s.onFriendAddedByQrCode) s.onFriendAddedByQrCode();
                    } else if (!line.empty()) {
                      s.onQrCodeResult(line);
                    }
                  });
}

void ServerGameController::SVF_UpdateUserInfor_Name() {
  PlayerUserInfor* me = Created();
  // With a social login the name is the social network's.
  if (!me || me->strId_Fb != "1111111111") return;
  const ConfigGameManager& f = ProfileConfig();
  Send(strURL_UpdateUserInfor,
       {{f.strField_INDEX_ID, std::to_string(me->iIndex_Id)}, {f.strField_NAME, me->strName}},
       [](ServerGameController&, const std::string&) {});
}

// Sends the social id together with the name, so unlike the method above it does not depend on
// which id the record holds.
void ServerGameController::SVF_UpdateUserInfor_Fb_Name() {
  PlayerUserInfor* me = Created();
  if (!me) return;
  const ConfigGameManager& f = ProfileConfig();
  Send(strURL_UpdateUserInfor,
       {{f.strField_INDEX_ID, std::to_string(me->iIndex_Id)},
        {f.strField_ID_FB, me->strId_Fb},
        {f.strField_NAME, me->strName}},
       [](ServerGameController&, const std::string&) {});
}

// The level comes from GameData and the stars from the player record. Neither is changed here, and
// the reply is ignored.
void ServerGameController::SVF_UpdateUserInfor_LevelStar() {
  PlayerUserInfor* me = Created();
  if (!me) return;
  const ConfigGameManager& f = ProfileConfig();
  Send(strURL_UpdateUserInfor,
       {{f.strField_INDEX_ID, std::to_string(me->iIndex_Id)},
        {f.strField_LEVEL, std::to_string(GameData::GetLevelActive())},
        {f.strField_STAR, std::to_string(me->iStar)}},
       [](ServerGameController&, const std::string&) {});
}
