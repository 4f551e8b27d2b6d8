#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/PlayerBasicInfor.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"

class PlayerUserInfor;

// What one row shows of a player: name, "Level n", stars, coins and the picture. The row's
// widgets are named by settings "txName", "txLevel", "txStar", "txCoin", "ImgAvatar".
class PlayerRow : public engine::Component {
 public:
  std::int32_t m_iID = 0;
  // Taken off the list by the player (chosen, accepted): the row stays hidden and leaves no gap.
  bool removed = false;
  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;
  void Show(std::int32_t id, const std::string& name, int level, int stars, int coins,
            const std::string& picture);
  void Show(const PlayerBasicInfor& p) {
    Show(p.iIndex_Id, p.strName, p.iLevelActive, p.iStar, p.iCoin, p.spriteAvata);
  }

 protected:
  // The widgets, found once; a row is filled right after it is made, before it wakes.
  virtual void Bind();
  bool bound_ = false;
  engine::ChildPaths paths_;
  engine::ObjectHandle txName, txLevel, txStar, txCoin, ImgAvatar;
};

// A row of the ranking screen: the rank as a medal for 1 to 3 ("ImgRank" showing one of
// "pArrSpriteRank"), as a number ("txRank") otherwise, 0 included (no rank from the server).
class UnitRankList : public PlayerRow {
 public:
  std::array<std::string, 3> pArrSpriteRank;
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void SetUnitInfor(const PlayerBasicInfor& player, int rank);
  // The player's own row, from the local record.
  void SetUnitInfor(const PlayerUserInfor& me, int stars, int rank);

 private:
  void SetRank(int rank);
  void Bind() override;
  engine::ObjectHandle txRank, ImgRank;
};

// A friends row: its place in the list as "txRank".
class UnitFriendsList : public PlayerRow {
 public:
  void Awake() override;
  void SetInfor(const PlayerBasicInfor& p, int rank);

 private:
  void Bind() override;
  engine::ObjectHandle txRank;
};

// A recommended player: "btnAdd" picks the player for the next sending of requests.
class UnitRecommendList : public PlayerRow {
 public:
  void Awake() override;
  void OnClickBtn_Add();
};

// A request from another player: "btnOk" accepts it.
class UnitAcceptList : public PlayerRow {
 public:
  void Awake() override;
  void OnClickBtn_Ok();
};

// One entry of the level leaderboard: name, score, picture, and the rank as one of three medal
// objects ("objRank") for 1 to 3 or as a number. The player's own name and score are green.
class LeaderboardObjCtr : public engine::Component {
 public:
  std::int32_t m_iScore = 0;
  int m_iRank = 0;
  bool m_bIsMe = false;
  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;
  void SetInfor(const std::string& name, std::int32_t score, const std::string& picture, bool isMe);
  void SetRank(int rank);

 private:
  void Bind();
  bool bound_ = false;
  engine::ChildPaths paths_;
  engine::ObjectHandle txName, txScore, txRank, IconAvata;
  std::array<engine::ObjectHandle, 3> objRank;
};
