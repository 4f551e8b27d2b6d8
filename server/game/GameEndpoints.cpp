/*
 * Answers the game's POST requests. Register ties each path to a handler and sends the request
 * through Guarded, or GuardedAsync for the level push, where the form is parsed and the key code
 * checked before the handler runs. The handler reads its fields through a FormReader, stops if one
 * failed, and otherwise turns the result of a store call into a reply. Under Guarded a handler may
 * return an empty reply after a bad field, since the form's error takes its place; the
 * asynchronous handler must send that error itself.
 */
#include "server/game/GameEndpoints.h"

#include <exception>
#include <stdexcept>

#include "server/ServerSettings.h"
#include "server/game/FormReader.h"
#include "server/game/LevelList.h"
#include "server/game/PlayerJson.h"
#include "server/http/Router.h"
#include "server/storage/GameStore.h"
#include "server/util/Crypto.h"

namespace server {
namespace {

using nlohmann::ordered_json;

constexpr std::int64_t kMaxId = std::int64_t{1} << 53;
constexpr std::int64_t kMaxInt32 = 2147483647;
constexpr std::size_t kMaxName = 64;
constexpr const char* kIdFbChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_.";
constexpr const char* kDeviceChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_.:{}";
constexpr const char* kSuccess = "5011";

HttpReply Json(const ordered_json& j) {
  return HttpReply::Json(j.dump());
}
HttpReply NoPlayer() {
  return HttpReply::Error(404, "no such player");
}

const char* OutcomeText(FriendOutcome o) {
  switch (o) {
    case FriendOutcome::Ok:
      return "OK";
    case FriendOutcome::Exist:
      return "EXIST";
    case FriendOutcome::NoExist:
      return "NO_EXIST";
    case FriendOutcome::Error:
      break;
  }
  // The Error case and a value outside the enum both end here. Without a default case, the
  // compiler can warn when a new outcome is not handled above.
  return "ERROR";
}

// The progress fields a level push carries.
PlayerChanges Progress(FormReader& form, const char* levelField, bool required) {
  PlayerChanges ch;
  // The name of the level field varies because a level push already uses "level" for the level
  // just played and sends the player's own under "level_active". When the fields are not required,
  // the absent ones stay unset.
  ch.level = form.Int(levelField, 1, kLevelCount, required);
  ch.star = form.Int("star", 0, 3 * kLevelCount, required);
  ch.coin = form.Int("coin", 0, kMaxInt32, required);
  ch.boosterValue = form.Boosters("booster_value", required);
  return ch;
}

}  // namespace

GameEndpoints::GameEndpoints(GameStore& store, const ServerSettings& settings)
    : store_(store), settings_(settings), keycode_(settings.ExpectedKeycode()) {}

HttpReply GameEndpoints::Guarded(const HttpRequest& request, const Body& body) const {
  std::string error;
  auto fields = FormFields::Parse(request.body, error, 32);
  if (!fields) return HttpReply::Error(400, error);
  const std::string* keycode = fields->Find("keycode");
  // A missing key code and a wrong one get the same answer, and in neither case does the handler
  // run.
  if (!keycode || !ConstantTimeEqual(*keycode, keycode_)) return HttpReply::Error(403, "wrong key code");
  FormReader form(*fields);
  HttpReply reply = body(form);
  // The error is looked at only after the handler has returned, and its reply is then thrown away.
  // A handler must therefore test the form before it writes to the store, because a write made
  // earlier would stand although the client is told 400.
  if (!form.Ok()) return HttpReply::Error(400, form.Error());
  return reply;
}

void GameEndpoints::GuardedAsync(const HttpRequest& request, const Router::Respond& respond,
                                 const AsyncBody& body) const {
  std::string error;
  auto fields = FormFields::Parse(request.body, error, 32);
  if (!fields) return respond(HttpReply::Error(400, error));
  const std::string* keycode = fields->Find("keycode");
  if (!keycode || !ConstantTimeEqual(*keycode, keycode_))
    return respond(HttpReply::Error(403, "wrong key code"));
  // The form and its fields live only until this method returns, while the answer may come later.
  // The handler must take the values it needs out of them before it hands work on. Nothing checks
  // the form after the call, so the handler must also answer a bad field itself.
  FormReader form(*fields);
  body(form, respond);
}

void GameEndpoints::Register(Router& router) {
  auto add = [&](const char* endpoint, HttpReply (GameEndpoints::*handler)(FormReader&)) {
    // The route outlives this call, so it copies the member pointer and does not refer to the
    // local one. Every path added this way sits below the configured game directory.
    router.Add("POST", "/" + settings_.gameDirectory + endpoint, [this, handler](const HttpRequest& r) {
      return Guarded(r, [this, handler](FormReader& f) { return (this->*handler)(f); });
    });
  };
  add("/GetOnlineAvatarLink.php", &GameEndpoints::AvatarLinks);
  add("/CreateUser.php", &GameEndpoints::CreateUser);
  // The level push answers once its group commit is done, without holding a server thread meanwhile.
  router.AddAsync("POST", "/" + settings_.gameDirectory + "/PushLevelComplete.php",
                  [this](const HttpRequest& r, const Router::Respond& respond) {
                    GuardedAsync(r, respond, [this](FormReader& f, const Router::Respond& answer) {
                      PushLevelComplete(f, answer);
                    });
                  });
  add("/PushLevelToSynch.php", &GameEndpoints::PushLevelToSynch);
  add("/SendRequestFriendFromListIDAndReload.php", &GameEndpoints::RequestFromList);
  add("/SendAcceptFriendFromID.php", &GameEndpoints::AcceptFriend);
  add("/SendRequestFriendByID.php", &GameEndpoints::RequestFriendById);
  add("/AddFriendNowByQRCode.php", &GameEndpoints::AddFriendByQr);
  add("/UpdateUserInfor.php", &GameEndpoints::UpdateUserInfor);
  // The next two paths share UserInfor and differ only in its flag. The helper above takes
  // handlers whose one argument is the form, so these are registered by hand.
  router.Add("POST", "/" + settings_.gameDirectory + "/GetUserInforFromServer.php",
             [this](const HttpRequest& r) {
               return Guarded(r, [this](FormReader& f) { return UserInfor(f, false); });
             });
  router.Add("POST", "/" + settings_.gameDirectory + "/GetRandomUserNotFriends.php",
             [this](const HttpRequest& r) {
               return Guarded(r, [this](FormReader& f) { return UserInfor(f, true); });
             });
}

HttpReply GameEndpoints::AvatarLinks(FormReader&) {
  // Without avatars the client gets the text 404 in place of an empty array.
  if (settings_.avatarCount <= 0) return HttpReply::Text("404");
  ordered_json links = ordered_json::array();
  // The numbers run from 0 to one below the count, the same range that CatalogEndpoints accepts
  // for avatar pictures. With a count of 3 the links end in 0.png, 1.png and 2.png.
  for (int i = 0; i < settings_.avatarCount; ++i)
    links.push_back({{"avatar_link", settings_.publicUrl + "/avatars/" + std::to_string(i) + ".png"}});
  return Json(links);
}

HttpReply GameEndpoints::CreateUser(FormReader& form) {
  Player initial;
  initial.imei = form.Token("imei_id", 128, kDeviceChars).value_or("");
  initial.coin = settings_.newPlayerCoins;
  // The creation that brings what the device knows sends its whole record; the bare one only the id.
  bool withData = form.Has("name") || form.Has("level") || form.Has("json_levels");
  std::vector<LevelScore> levels;
  if (withData) {
    initial.idFb = form.Token("id_fb", 64, kIdFbChars).value_or("");
    initial.name = form.Text("name", kMaxName).value_or("");
    PlayerChanges progress = Progress(form, "level", true);
    initial.indexIcon = form.Int("index_icon", 0, 999).value_or(0);
    // This test must come before the lines below, which dereference the progress fields. They were
    // read as required, so a form without an error means that each one holds a value.
    if (!form.Ok()) return {};
    initial.level = *progress.level;
    initial.star = *progress.star;
    // The coins the device reports replace the starting coins set above, which remain only for a
    // bare creation.
    initial.coin = *progress.coin;
    initial.boosterValue = *progress.boosterValue;
    std::string error;
    auto parsed = ParseLevelList(form.Raw("json_levels", false).value_or(""), error);
    if (!parsed) {
      form.Fail(error);
      return {};
    }
    levels = std::move(*parsed);
  }
  if (!form.Ok()) return {};
  auto created = store_.CreateOrFind(initial, levels, withData);
  // The reply names the levels taken from the request, and none for a bare creation.
  // PushLevelToSynch instead reports the list that the store returns.
  std::vector<std::int64_t> synched;
  for (const auto& l : levels) synched.push_back(l.level);
  return Json(OwnPlayerJson(created, JoinLevels(synched)));
}

HttpReply GameEndpoints::UserInfor(FormReader& form, bool randomRecommendations) {
  auto id = form.Int("index_id", 1, kMaxId);
  // This is the only field read, so an empty id means the form has failed and Guarded will send
  // the reason.
  if (!id) return {};
  auto bundle = store_.Bundle(*id, 10, randomRecommendations);
  if (!bundle) return NoPlayer();
  const Rankings& ranks = bundle->ranks;
  // This JSON type keeps its keys in the order of insertion, so the order of these lines is the
  // order in the reply.
  ordered_json j;
  j["ListUserRecommend"] = SummariesJson(bundle->recommended);
  j["ListUserFriends"] = FriendsJson(bundle->friends);
  j["ListUserWaitForAcceptFriends"] = SummariesJson(bundle->waiting);
  j["ListUserTopLevel"] = SummariesJson(ranks.topLevel);
  j["ListUserTopStar"] = SummariesJson(ranks.topStar);
  j["ListUserTopCoin"] = SummariesJson(ranks.topCoin);
  j["UserLevelRank"] = ranks.levelRank;
  j["UserStarRank"] = ranks.starRank;
  j["UserCoinRank"] = ranks.coinRank;
  return Json(j);
}

void GameEndpoints::PushLevelComplete(FormReader& form, const Router::Respond& respond) {
  auto id = form.Int("index_id", 1, kMaxId);
  // The level played is counted from 0, while level_active is counted from 1, hence the different
  // bounds: the last level is kLevelCount - 1 here and kLevelCount there.
  auto level = form.Int("level", 0, kLevelCount - 1);
  auto score = form.Int("score", 0, kMaxScore);
  PlayerChanges progress = Progress(form, "level_active", true);
  if (!form.Ok()) return respond(HttpReply::Error(400, form.Error()));
  // The callback may run after this method has returned, so it holds its own copy of the responder
  // and nothing of the form. The single result travels as a list of one.
  store_.PushLevelsAsync(*id, {{*level, *score}}, std::move(progress),
                         [respond](std::optional<std::vector<std::int64_t>> held, std::exception_ptr error) {
                           if (error) {
                             // A failure arrives as a stored exception, since no caller is left to
                             // catch it. It is thrown again here only to read its message, and
                             // both branches answer and return, so the client gets exactly one
                             // reply.
                             try {
                               std::rethrow_exception(error);
                             } catch (const std::exception& e) {
                               return respond(InternalError("/PushLevelComplete.php", e.what()));
                             } catch (...) {
                               return respond(InternalError("/PushLevelComplete.php", "unknown error"));
                             }
                           }
                           // Only whether a list came back matters here: none means the player is
                           // unknown, and its contents are not sent.
                           respond(held ? HttpReply::Text(kSuccess) : NoPlayer());
                         });
}

HttpReply GameEndpoints::PushLevelToSynch(FormReader& form) {
  auto id = form.Int("index_id", 1, kMaxId);
  auto text = form.Raw("json_levels");
  // The game sends its progress beside the results it played offline, so coins and boosters
  // changed meanwhile reach the server too; a client without them pushes levels alone.
  PlayerChanges progress = Progress(form, "level_active", false);
  if (!form.Ok()) return {};
  std::string error;
  auto levels = ParseLevelList(*text, error);
  if (!levels) {
    // The parser's message becomes the form's error, which makes Guarded answer 400 in place of
    // the empty reply.
    form.Fail(error);
    return {};
  }
  auto held = store_.PushLevels(*id, *levels, progress);
  if (!held) return NoPlayer();
  return Json(ordered_json{{"level_synch_result", JoinLevels(*held)}});
}

HttpReply GameEndpoints::RequestFromList(FormReader& form) {
  auto id = form.Int("index_id", 1, kMaxId);
  auto list = form.Raw("list_friend_index_id");
  if (!form.Ok()) return {};
  std::vector<std::int64_t> others;
  std::size_t pos = 0;
  while (pos <= list->size()) {
    // Without a further comma the part runs to the end of the text. For "5,,8" the parts are "5",
    // an empty one that is skipped, and "8"; pos then becomes 5, past the length of 4, and the
    // loop ends.
    std::size_t end = std::min(list->find(',', pos), list->size());
    std::string part = list->substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    std::string error;
    FormFields one = *FormFields::Parse("id=" + part, error);
    auto other = FormReader(one).Int("id", 1, kMaxId);
    // The count is tested before the id is added, so 100 ids pass and one more refuses the list.
    // No friend request has been made yet, so a bad id at any place leaves the store unchanged.
    if (!other || others.size() == 100) {
      form.Fail("list_friend_index_id must be up to 100 player ids joined by commas");
      return {};
    }
    others.push_back(*other);
  }
  // The sender is looked up before the loop, so an unknown one gets a 404 and no request is made
  // in his name.
  auto me = store_.Find(*id);
  if (!me) return NoPlayer();
  // The null pointer says that the other player's name is not wanted. The outcomes are not
  // reported, and one that is not Ok does not stop the rest.
  for (auto other : others) store_.RequestFriend(*id, other, nullptr);
  ordered_json j;
  // Both lists are read after the requests, so that they can reflect them.
  j["ListUserRecommend"] = SummariesJson(store_.Recommended(*me, 10, false));
  j["ListUserWaitForAcceptFriends"] = SummariesJson(store_.Waiting(*id));
  return Json(j);
}

HttpReply GameEndpoints::AcceptFriend(FormReader& form) {
  auto id = form.Int("index_id", 1, kMaxId);
  auto other = form.Int("friend_index_id", 1, kMaxId);
  if (!form.Ok()) return {};
  if (!store_.Find(*id)) return NoPlayer();
  // The list holds one friend or none. If the store accepts nobody, the client gets an empty array
  // and not an error.
  ordered_json friends = ordered_json::array();
  if (auto added = store_.Accept(*id, *other)) friends.push_back(FriendJson(*added));
  return Json(ordered_json{{"ListUserFriends", friends}});
}

HttpReply GameEndpoints::RequestFriendById(FormReader& form) {
  auto id = form.Int("index_id", 1, kMaxId);
  auto other = form.Int("friend_index_id", 1, kMaxId);
  if (!form.Ok()) return {};
  std::string name;
  // The store can fill in the name, which otherwise goes out empty. There is no 404 of its own
  // here: the client has to read the word in result.
  auto outcome = store_.RequestFriend(*id, *other, &name);
  return Json(ordered_json{{"result", OutcomeText(outcome)}, {"name", name}});
}

HttpReply GameEndpoints::AddFriendByQr(FormReader& form) {
  auto id = form.Int("index_id", 1, kMaxId);
  auto other = form.Int("friend_index_id", 1, kMaxId);
  if (!form.Ok()) return {};
  PlayerWithLevels added;
  auto outcome = store_.AddFriendNow(*id, *other, &added);
  ordered_json j{{"result", OutcomeText(outcome)}};
  // The friend's data is sent only on success, so a client must look at result before it expects
  // this key.
  if (outcome == FriendOutcome::Ok) j["DataFriendAdded"] = FriendJson(added);
  return Json(j);
}

HttpReply GameEndpoints::UpdateUserInfor(FormReader& form) {
  auto id = form.Int("index_id", 1, kMaxId);
  PlayerChanges ch;
  // Each field is optional, and an absent one stays unset. Coins and boosters are not read here,
  // so a request that brings only those counts as having nothing to update.
  ch.idFb = form.Token("id_fb", 64, kIdFbChars, false);
  ch.name = form.Text("name", kMaxName, false);
  ch.level = form.Int("level", 1, kLevelCount, false);
  ch.star = form.Int("star", 0, 3 * kLevelCount, false);
  ch.indexIcon = form.Int("index_icon", 0, 999, false);
  if (!form.Ok()) return {};
  // A form without any of these fields has no error, since none is required, so this case needs a
  // refusal of its own.
  if (!ch.idFb && !ch.name && !ch.level && !ch.star && !ch.indexIcon) {
    form.Fail("nothing to update");
    return {};
  }
  if (!store_.Update(*id, ch)) return NoPlayer();
  return HttpReply::Text(kSuccess);
}

}  // namespace server
