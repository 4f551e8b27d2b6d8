#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"

// The score server's client: level results keyed by the social login's user id, each request
// signed with an MD5 hash over its values and a secret shared with the server.
class WWWServer : public engine::Singleton<WWWServer> {
 public:
  // The shared secret: the scene setting "secretKey", else $TELLIMOOR_SCORE_SECRET. It is never
  // logged; without it nothing is posted (the server would refuse an unsigned result anyway).
  std::string secretKey;
  std::string addScoreURL;   // the score server base + "velvet_orbit/score/addscore.php?"
  std::string highscoreURL;  // the score server base + "velvet_orbit/score/getscore.php?"
  std::int32_t myScore = 0;
  std::int32_t myStar = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> friendScores;  // (social user id, score)

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

  // 32 lowercase hexadecimal digits of the MD5 digest of the text's bytes.
  static std::string Md5Sum(std::string_view text);

  void PostScoreStar(const std::string& userId, int level, std::int32_t score, std::int32_t star);
  void GetMyScoreStar(const std::string& userId, int level);
  void GetFriendScoresStars(const std::vector<std::string>& userIds, int level);

  // The level end's post of the level's stored best result, while a social login is active.
  static void PostLevelResult(int level);

 private:
  // The addresses from the configured base (it may change between runs of the tests).
  void RefreshAddresses();
  bool HasSecret() const;
};
