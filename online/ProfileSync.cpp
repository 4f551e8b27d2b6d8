/*
 * Turns parsed server replies into changes on the ClientGameController that engine::Find returns:
 * its player record pMe, its lists of other players and its avatar pictures. Fields are read
 * through the reply helpers, so a missing or malformed member mostly leaves the old value in
 * place. List entries go through AppendSummaries to ReadSummary, and level results get their stars
 * from the level files. The two picture methods start transfers that end later; their callbacks
 * reach the controller through a Ref, which they test before writing.
 */
#include "online/ProfileSync.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SocialLogin.h"
#include "online/DownloadedPictures.h"
#include "online/OnlineHttp.h"
#include "online/ReplyJson.h"

using nlohmann::json;

namespace {

// Gives the controller only when it also holds a player record, so callers can use c->pMe without
// a test of their own.
ClientGameController* Coordinator() {
  ClientGameController* c = engine::Find<ClientGameController>();
  return c && c->pMe ? c : nullptr;
}

// The sign is tested before the cast, since a negative index would turn into a huge size_t. With 8
// pictures, index 7 finds the last one, while 8 and -1 give an empty name.
std::string BuiltInAvatar(const ClientGameController& c, std::int32_t index) {
  const auto& set = c.arrSpriteAvatarOffline;
  return index >= 0 && static_cast<std::size_t>(index) < set.size() ? set[static_cast<std::size_t>(index)]
                                                                    : "";
}

// The social id as a reply writes it: the member's text without surrounding double quotes, so a
// numeric and a string id both give the plain digits; nothing when the member is missing.
std::optional<std::string> SocialId(const json& entry) {
  if (!entry.is_object() || !entry.contains("id_fb")) return std::nullopt;
  const json& v = entry["id_fb"];
  // A number is dumped, so 1234 becomes the text 1234. The quotes removed below are ones inside a
  // string's own value; the length test keeps a lone quote mark from counting as both ends.
  std::string text = v.is_string() ? v.get<std::string>() : v.dump();
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

// Writes the field only when the member is a whole number in 32 bits. Otherwise the field keeps
// what it had: the default in a new summary, the local value in the player's record.
void Take(const json& o, const char* key, std::int32_t& field) {
  if (auto v = reply::IntMember(o, key)) field = *v;
}

// Same rule for text, except that a member sent as a number is accepted too and written out.
void TakeText(const json& o, const char* key, std::string& field) {
  if (auto v = reply::TextMember(o, key)) field = *v;
}

// The key is tested before the lookup because operator[] on a const json object requires it to
// exist. A missing member, or one that is not an array, counts as an empty list.
template <class Each>
void ForEach(const json& o, const char* key, Each each) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_array()) return;
  for (const json& e : o[key]) each(e);
}

// Adds after what the list already holds, so a caller that wants to replace a list must clear it
// first. Entries that are not objects do not use up `most`: with a limit of 10, twelve players and
// two stray strings, the first ten players are added and the warning reports 2. The default limit
// is the largest size_t, in effect none.
void AppendSummaries(const json& o, const char* key, std::vector<PlayerBasicInfor>& list, bool isFriend,
                     std::size_t most = static_cast<std::size_t>(-1)) {
  std::size_t taken = 0, skipped = 0;
  ForEach(o, key, [&](const json& e) {
    if (!e.is_object()) {
      ++skipped;
      return;
    }
    if (taken++ < most) list.push_back(ProfileSync::ReadSummary(e, isFriend));
  });
  if (skipped)
    engine::Log::Warning(std::string(key) + ": " + std::to_string(skipped) +
                         " entries are not players; left out");
}

// A level's star thresholds from its file, in either layout the level reader takes: a flat
// "properties" object, or the array of typed properties Tiled saves.
std::optional<std::int32_t> Threshold(const json& properties, const char* name) {
  // In the flat layout the value sits under the name itself; in the array it is the "value" of the
  // entry whose "name" matches. The first match that has a value decides, even if that value is
  // not a whole number.
  if (properties.is_object()) return properties.contains(name) ? reply::Int(properties[name]) : std::nullopt;
  if (properties.is_array())
    for (const json& p : properties)
      if (p.is_object() && p.value("name", json()) == name && p.contains("value"))
        return reply::Int(p["value"]);
  return std::nullopt;
}

}  // namespace

PlayerBasicInfor ProfileSync::ReadSummary(const json& entry, bool isFriend) {
  PlayerBasicInfor p;
  Take(entry, "index_id", p.iIndex_Id);
  p.strId_Fb = SocialId(entry);
  TakeText(entry, "name", p.strName);
  Take(entry, "level", p.iLevelActive);
  Take(entry, "star", p.iStar);
  Take(entry, "coin", p.iCoin);
  Take(entry, "index_icon", p.iIndex_Icon);
  // Only the built-in picture set is needed here, so a controller without a player record will do.
  if (ClientGameController* c = engine::Find<ClientGameController>())
    p.spriteAvata = BuiltInAvatar(*c, p.iIndex_Icon);
  if (!isFriend) return p;
  // One score per level the friend has reached; a level outside the game cannot size the table.
  const std::int32_t last = std::clamp(p.iLevelActive, 0, ConfigGameManager::MAX_LEVEL);
  if (last != p.iLevelActive)
    engine::Log::Warning("friend " + std::to_string(p.iIndex_Id) + ": level " +
                         std::to_string(p.iLevelActive) +
                         " is not a level of the game; the score table stops at " + std::to_string(last));
  // Indices run from 0 to `last`, hence the extra slot: level 5 gives six entries. -1 marks a
  // level with no score received, which keeps it apart from a score of 0.
  p.arrLevelScore.assign(static_cast<std::size_t>(last) + 1, -1);
  ForEach(entry, "level_score", [&](const json& e) {
    auto level = reply::IntMember(e, "level");
    auto score = reply::IntMember(e, "score");
    // The size test drops scores for levels beyond the friend's own. If a level occurs twice, the
    // later score wins.
    if (level && score && *level >= 0 && static_cast<std::size_t>(*level) < p.arrLevelScore.size())
      p.arrLevelScore[static_cast<std::size_t>(*level)] = *score;
  });
  return p;
}

std::optional<std::uint8_t> ProfileSync::LoadLevelScoreStar(int levelIndex, std::int32_t score) {
  // Level files are numbered from 1, so index 0 reads "Levels/1".
  const std::string path = "Levels/" + std::to_string(levelIndex + 1);
  auto text = engine::Resources::LoadText(path);
  if (!text) return std::nullopt;
  // With exceptions turned off, a broken file parses to a discarded value. That is not an object,
  // so it ends in the same empty result as a missing file.
  auto level = json::parse(*text, nullptr, false);
  if (!level.is_object() || !level.contains("properties")) return std::nullopt;
  auto t1 = Threshold(level["properties"], "score_1_star");
  auto t2 = Threshold(level["properties"], "score_2_star");
  auto t3 = Threshold(level["properties"], "score_3_star");
  if (!t1 || !t2 || !t3) return std::nullopt;
  // A threshold counts as reached when the score equals it. With 100, 200 and 300, a score of 99
  // gives 0 stars, 100 gives 1, 299 gives 2 and 300 gives 3.
  if (score < *t1) return 0;
  if (score < *t2) return 1;
  return score >= *t3 ? 3 : 2;
}

void ProfileSync::SetPlayerInfor_Me_FromJson(const json* me) {
  ClientGameController* c = Coordinator();
  if (!c) return;
  PlayerUserInfor& r = *c->pMe;
  // The loop over "json_levels" writes into these arrays by index, so they must exist first.
  // Existing ones are kept, and levels the server does not list keep their local results.
  if (!r.HasLevelArrays()) r.CreateLevelArrays();
  if (!me) {
    c->SET_AvatarFor_Me(AvatarType::AVATAR_OFFILE);
    return;
  }
  Take(*me, "index_id", r.iIndex_Id);
  // This flag, with a positive id, is what lets ServerGameController send requests about the
  // player. CreateUser refuses a reply without a nonzero "index_id" before it calls here.
  r.bIsCreateOnServer = true;
  if (me->contains("id_fb")) r.strId_Fb = SocialId(*me).value_or("");
  TakeText(*me, "name", r.strName);
  Take(*me, "level", r.iLevelActive);
  Take(*me, "star", r.iStar);
  Take(*me, "coin", r.iCoin);
  Take(*me, "index_icon", r.iIndex_Icon);
  if (auto boosters = reply::TextMember(*me, "booster_value")) r.read_BoosterValueFromString(*boosters);
  c->SET_AvatarFor_Me(AvatarType::AVATAR_OFFILE);

  if (!me->contains("json_levels")) return;
  engine::Log::Info("Synch to Server__________________________________");
  const json& levels = (*me)["json_levels"];
  if (!levels.is_array()) {
    engine::Log::Error("SetPlayerInfor_Me_FromJson: \"json_levels\" is not an array; no level is taken");
    return;
  }
  for (std::size_t k = 0; k < levels.size(); ++k) {
    auto index = reply::IntMember(levels[k], "Level");
    auto score = reply::IntMember(levels[k], "Score");
    // The range test comes before the index is used on the four arrays below.
    if (!index || !score || *index < 0 || *index >= PlayerUserInfor::kLevelCount || *score < 0) {
      // What came before stays: those levels were read whole.
      engine::Log::Error("SetPlayerInfor_Me_FromJson: \"json_levels\"[" + std::to_string(k) +
                         "] is not a level index and a score (" + levels[k].dump().substr(0, 80) +
                         "); the levels after it are not taken");
      return;
    }
    const auto i = static_cast<std::size_t>(*index);
    // If the level file gives no thresholds, the stars already held stay.
    const std::uint8_t stars = LoadLevelScoreStar(*index, *score).value_or(r.arrStar[i]);
    r.arrLevelScore[i] = *score;
    r.arrSynchMark[i] = 1;
    r.arrStar[i] = stars;
    // The bonus mark follows the new stars in both directions: set at three, cleared below that.
    r.arrBonusMark[i] = stars == 3 ? 1 : 0;
  }
}

void ProfileSync::SetPlayerInfor_All_FromJson(const json& bundle) {
  ClientGameController* c = Coordinator();
  if (!c) return;
  AppendSummaries(bundle, "ListUserRecommend", c->pList_UserRecommend, false, 10);
  AppendSummaries(bundle, "ListUserFriends", c->pList_UserFriends, true);
  AppendSummaries(bundle, "ListUserWaitForAcceptFriends", c->pList_UserWaitForAccept, false);
  AppendSummaries(bundle, "ListUserTopLevel", c->pList_UserTop10Level, false);
  AppendSummaries(bundle, "ListUserTopStar", c->pList_UserTop10Star, false);
  AppendSummaries(bundle, "ListUserTopCoin", c->pList_UserTop10Coin, false);
  PlayerUserInfor& r = *c->pMe;
  // A rank missing from the bundle becomes 0, unlike the fields read with Take below, which keep
  // their old value.
  r.m_iUserLevelRank = reply::IntMember(bundle, "UserLevelRank").value_or(0);
  r.m_iUserStarRank = reply::IntMember(bundle, "UserStarRank").value_or(0);
  r.m_iUserCoinRank = reply::IntMember(bundle, "UserCoinRank").value_or(0);
  if (bundle.contains("InforUserChange") && bundle["InforUserChange"].is_object()) {
    const json& change = bundle["InforUserChange"];
    TakeText(change, "name", r.strName);
    Take(change, "level", r.iLevelActive);
    Take(change, "star", r.iStar);
    Take(change, "coin", r.iCoin);
    Take(change, "index_icon", r.iIndex_Icon);
    if (auto boosters = reply::TextMember(change, "booster_value")) r.read_BoosterValueFromString(*boosters);
  }
  // Comes last so that the ranks and changes above are already in the record when it is written.
  // It also runs when the bundle asks for no change.
  r.save_AllData_pMe();
}

void ProfileSync::SetPlayerInfor_FriendsList_FromJson(const json& reply) {
  if (ClientGameController* c = Coordinator())
    AppendSummaries(reply, "ListUserFriends", c->pList_UserFriends, true);
}

void ProfileSync::AddAFriendToList(const json& reply) {
  ClientGameController* c = Coordinator();
  if (!c || !reply.is_object() || !reply.contains("DataFriendAdded") || !reply["DataFriendAdded"].is_object())
    return;
  // Read as a friend, so the new entry gets a score table like those that came in a list.
  c->pList_UserFriends.push_back(ReadSummary(reply["DataFriendAdded"], true));
}

void ProfileSync::ReloadAfterFriendRequests(const json& reply) {
  ClientGameController* c = Coordinator();
  if (!c) return;
  // AppendSummaries only adds, so the lists are emptied first. One that the reply leaves out
  // therefore ends up empty.
  c->pList_UserAddFriends.clear();
  c->pList_UserRecommend.clear();
  c->pList_UserWaitForAccept.clear();
  AppendSummaries(reply, "ListUserRecommend", c->pList_UserRecommend, false, 10);
  AppendSummaries(reply, "ListUserWaitForAcceptFriends", c->pList_UserWaitForAccept, false);
}

void ProfileSync::SET_OnlineAvatarFromJson(const json* links) {
  ClientGameController* c = engine::Find<ClientGameController>();
  if (!c || !links) return;
  if (!links->is_array()) {
    engine::Log::Warning("SET_OnlineAvatarFromJson: the avatar links are not a list; the online set stays");
    return;
  }
  // The set gets its full size before the first download starts, so each callback can write its
  // own index in whatever order the pictures arrive.
  c->arrSpriteAvatarOnline.assign(links->size(), "");
  const engine::Ref<ClientGameController> owner(c);
  for (std::size_t i = 0; i < links->size(); ++i) {
    const auto url = reply::TextMember((*links)[i], "avatar_link");
    auto landed = [owner, i](const std::string& picture) {
      ClientGameController* now = owner.Get();
      // When a picture lands, the controller may be gone or a newer reply may have set a shorter
      // list; the picture is then dropped.
      if (!now || i >= now->arrSpriteAvatarOnline.size()) return;
      now->arrSpriteAvatarOnline[i] =
          picture.empty() ? BuiltInAvatar(*now, static_cast<std::int32_t>(i)) : picture;
    };
    // An entry without a link takes the path of a failed download and gets the built-in picture at
    // once.
    if (!url) {
      landed("");
      continue;
    }
    DownloadedPictures::Download(OnlineHttp(), *url, landed);
  }
}

void ProfileSync::LoadAvataSprite_pMe_fb() {
  ClientGameController* c = Coordinator();
  if (!c) return;
  // Copied, because the callback still needs the id that was asked for if the record changes
  // meanwhile.
  const std::string id = c->pMe->strId_Fb;
  const engine::Ref<ClientGameController> owner(c);
  const std::string query =
      "/" + id + "/picture?g&width=" + std::to_string(128) + "&height=" + std::to_string(128);
  SocialService().Graph(OnlineHttp(), query, [owner, id](const engine::HttpResponse& r) {
    if (!r.ok) {
      engine::Log::Warning(r.error + ": for friend " + id);
      return;
    }
    const std::string picture = DownloadedPictures::Store("social:" + id, r.body);
    if (picture.empty()) {
      engine::Log::Warning("LoadFriendImg: No Texture returned");
      return;
    }
    // The record is tested again because the reply comes later than the test in Coordinator. A
    // failed transfer or unusable picture has returned above, leaving the current avatar.
    if (ClientGameController* now = owner.Get())
      if (now->pMe) now->pMe->spriteAvata = picture;
  });
}
