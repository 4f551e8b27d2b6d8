/*
 * Checks the services beside the main game calls: version and app list, pictures, remote
 * configuration, analytics, the score server and the social login. Requests go over HTTP to a
 * server started by the fixture, and row counts read directly from its store show that refused
 * requests left nothing behind. The score helpers sign their requests with the fixture's secret
 * unless a test passes a hash of its own.
 */
#include <nlohmann/json.hpp>

#include "server/util/Crypto.h"
#include "tests/server/ServerFixture.h"

using nlohmann::json;
using server::Md5Hex;

namespace {

class Services : public ServerTest {
 protected:
  void Adjust(server::ServerSettings& s) override { s.remoteConfig["MaxCountMenuWin"] = "3"; }
  // Gives status and body as one string, such as "200 OK", so a test can compare both or just the
  // first three characters. The star count is not part of the hash.
  std::string AddScore(const std::string& id, int level, int score, int star, const std::string& hash = "") {
    std::string h =
        hash.empty() ? Md5Hex(id + std::to_string(level) + std::to_string(score) + "test-secret") : hash;
    auto reply =
        client->Get("/velvet_orbit/score/addscore.php?fb_id=" + id + "&level=" + std::to_string(level) +
                    "&score=" + std::to_string(score) + "&star=" + std::to_string(star) + "&hash=" + h);
    return std::to_string(reply.status) + " " + reply.body;
  }
  // The hash covers the level and the secret but not the ids, which are joined by underscores.
  std::string GetScores(const std::string& ids, int level) {
    auto reply =
        client->Get("/velvet_orbit/score/getscore.php?fb_ids=" + ids + "&level=" + std::to_string(level) +
                    "&hash=" + Md5Hex(std::to_string(level) + "test-secret"));
    return std::to_string(reply.status) + " " + reply.body;
  }
};

bool IsPng(const TestReply& reply, unsigned width, unsigned height) {
  // The size check comes first because the height ends at byte 24: 8 bytes of signature, 4 of
  // chunk length, 4 of chunk type, then width at 16 and height at 20.
  if (reply.status != 200 || reply.contentType != "image/png" || reply.body.size() < 24) return false;
  auto be32 = [&](std::size_t at) {
    unsigned v = 0;
    // Builds the number from its highest byte down, so 00 00 01 E0 gives 480. Without the unsigned
    // cast, the byte 0x80 of a width of 128 could be sign-extended and spoil the result.
    for (int i = 0; i < 4; ++i)
      v = v << 8 | static_cast<unsigned char>(reply.body[at + static_cast<std::size_t>(i)]);
    return v;
  };
  return reply.body.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && be32(16) == width && be32(20) == height;
}

}  // namespace

TEST_P(Services, VersionDocumentAndAppListWithTheirPictures) {
  auto version = json::parse(client->Get("/GetVersion.php").body);
  EXPECT_DOUBLE_EQ(version["version"]["ver"].get<double>(), 3.0);
  auto list = json::parse(client->Get("/GetListApp.php").body);
  ASSERT_TRUE(list["data"].is_array());
  for (const auto& row : list["data"]) {
    for (const char* key :
         {"index", "icon_url", "name", "description", "package", "ss_url", "ads_power", "ads_native"})
      EXPECT_TRUE(row[key].is_string()) << key;
    std::string icon = row["icon_url"], ss = row["ss_url"];
    ASSERT_EQ(icon.rfind("http://127.0.0.1:1/", 0), 0u);
    EXPECT_TRUE(IsPng(client->Get(icon.substr(18)), 128, 128)) << icon;
    EXPECT_TRUE(IsPng(client->Get(ss.substr(18)), 480, 270)) << ss;
  }
  EXPECT_EQ(list["data"][0]["package"], "com.tellimoor.game");
  EXPECT_EQ(list["data"][0]["version_code"], "1");
  EXPECT_TRUE(IsPng(client->Get("/avatars/0.png"), 128, 128));
  EXPECT_TRUE(IsPng(client->Get("/avatars/11.png"), 128, 128));
  for (const char* bad : {"/avatars/12.png", "/avatars/-1.png", "/avatars/x.png", "/avatars/.png",
                          "/apps/1/other.png", "/apps/99999/icon.png"})
    EXPECT_EQ(client->Get(bad).status, 404u) << bad;
}

TEST_P(Services, RemoteConfigurationAndAnalyticsBatches) {
  auto values = json::parse(client->Get("/remote-config").body);
  EXPECT_EQ(values.size(), 8u);
  EXPECT_EQ(values["MaxCountMenuWin"], "3");
  EXPECT_EQ(values["mapscene_show_menurate"], "true");

  // The empty line is not counted and the carriage return does no harm, so two events are
  // accepted.
  auto ok = client->Post("/analytics", "{\"service\":\"events\",\"name\":\"WIN_LEVEL_1\"}\n\n{\"n\":2}\r\n",
                         "application/x-ndjson");
  EXPECT_EQ(json::parse(ok.body)["accepted"], 2);
  // The first line is valid, but the second spoils the batch, so neither is stored. In the next
  // request the line is valid JSON but not an object.
  EXPECT_EQ(client->Post("/analytics", "{\"n\":3}\nnot json\n", "application/x-ndjson").status, 400u);
  EXPECT_EQ(client->Post("/analytics", "[1]\n", "application/x-ndjson").status, 400u);
  EXPECT_EQ(app->game().Count("events"), 2) << "a refused batch stores none of its lines";
}

TEST_P(Services, ScoreServerChecksTheHashAndKeepsTheBetterResult) {
  // The hash of the example: the id, level and score as decimal text, then the secret.
  EXPECT_EQ(AddScore("42", 7, 1500, 2, Md5Hex("4271500test-secret")), "200 OK");
  // A lower score with more stars changes nothing: the stored result stays 1500 with 2 stars, as
  // the reads below show, so the stars are not merged separately.
  EXPECT_EQ(AddScore("42", 7, 900, 3), "200 OK");
  EXPECT_EQ(AddScore("43", 7, 2500, 3), "200 OK");
  EXPECT_EQ(AddScore("42", 7, 9999, 3, Md5Hex("4279999wrong")).substr(0, 3), "403");
  EXPECT_EQ(AddScore("42", 7, 9999, 3, std::string(32, '0')).substr(0, 3), "403");
  // This request and the next are signed correctly, so it is the values that are refused: four
  // stars, and an id with a quote in it.
  EXPECT_EQ(AddScore("42", 7, 9999, 4).substr(0, 3), "400");
  EXPECT_EQ(AddScore("4'2", 7, 10, 1).substr(0, 3), "400");
  EXPECT_EQ(GetScores("42", 7), "200 42_1500_2");
  // Player 44 has no result and is left out of the list; asked for alone, the answer is still 200
  // with an empty body.
  EXPECT_EQ(GetScores("42_43_44", 7), "200 42_1500_2 43_2500_3");
  EXPECT_EQ(GetScores("44", 7), "200 ");
  EXPECT_EQ(
      client->Get("/velvet_orbit/score/getscore.php?fb_ids=42&level=7&hash=" + Md5Hex("8test-secret")).status,
      403u);
  EXPECT_EQ(app->game().Count("scores"), 2);
}

TEST_P(Services, SocialLoginStandInGivesTheAccountToItsTokenOnly) {
  EXPECT_NE(client->Get("/social/login").body.find("<form"), std::string::npos);
  auto first = client->Post("/social/login", "name=Anna&password=secret1&format=json");
  ASSERT_EQ(first.status, 200u) << first.body;
  auto account = json::parse(first.body);
  std::string token = account["access_token"];
  EXPECT_EQ(account["first_name"], "Anna");
  EXPECT_EQ(client->Post("/social/login", "name=Anna&password=other12&format=json").status, 403u);
  // Logging in again finds the same account but issues a new token, which replaces the first one;
  // the checks below use both.
  auto again = json::parse(client->Post("/social/login", "name=Anna&password=secret1&format=json").body);
  EXPECT_EQ(again["id"], account["id"]);
  EXPECT_EQ(client->Post("/social/login", "name=Bo&password=123").status, 400u);

  EXPECT_EQ(client->Get("/social/me?fields=id,first_name").status, 401u);
  EXPECT_EQ(
      client->Send("GET", "/social/me", "", {{"Authorization", "Bearer " + std::string(64, 'a')}}).status,
      401u);
  EXPECT_EQ(client->Get("/social/me?access_token=" + token).status, 401u) << "an older token no longer works";
  std::string fresh = again["access_token"];
  auto me = json::parse(
      client->Get("/social/me?fields=id,first_name,picture.width(128).height(128)&access_token=" + fresh)
          .body);
  EXPECT_EQ(me["id"], account["id"]);
  EXPECT_EQ(me["first_name"], "Anna");
  std::string url = me["picture"]["data"]["url"];
  EXPECT_TRUE(IsPng(client->Get(url.substr(18)), 128, 128)) << url;
  EXPECT_EQ(client->Get("/social/999/picture").status, 404u);
  // One account after five logins: the second correct login reused it, and the refused ones
  // created none.
  EXPECT_EQ(app->game().Count("accounts"), 1);
}

SERVER_BACKENDS(Services);

// Without a shared secret the score server refuses rather than accept unsigned results.
class ScoreWithoutSecret : public Services {
  // Replaces the override in Services instead of adding to it, so the remote configuration value
  // is not set here. AddScore still signs with the test secret, and the answer is 503 all the
  // same.
  void Adjust(server::ServerSettings& s) override { s.scoreSecret.clear(); }
};
TEST_P(ScoreWithoutSecret, Refuses) {
  EXPECT_EQ(AddScore("42", 7, 1500, 2).substr(0, 3), "503");
}
// The tests of Services do not run again for this class, since GoogleTest registers them by suite
// name.
INSTANTIATE_TEST_SUITE_P(Db, ScoreWithoutSecret, testing::Values(Backend::Sqlite), BackendName);
