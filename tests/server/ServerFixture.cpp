/*
 * Starts a complete server for each test and takes it down again, with the database chosen by the
 * test parameter. Call and NewPlayer then reach it over HTTP as a game client would.
 */
#include "tests/server/ServerFixture.h"

#include <nlohmann/json.hpp>

#include "tests/server/LoopbackSettings.h"
#include "tests/server/PostgresCluster.h"

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

void ServerTest::SetUp() {
  settings = testsupport::LoopbackServerSettings(dir.Path(), 0, 4);
  settings.publicUrl = "http://127.0.0.1:1";
  if (GetParam() == Backend::Postgres) {
    std::string whyNot;
    PostgresCluster* cluster = SharedPostgres(whyNot);
    // The skip returns from SetUp with no server made, and TearDown still runs, hence its check of
    // app.
    if (!cluster) GTEST_SKIP() << "PostgreSQL tests skipped: " << whyNot;
    settings.database = cluster->NewDatabase();
  }
  // Comes after the database is chosen, so an override can connect to it and fill it before the
  // server opens it.
  Adjust(settings);
  app = std::make_unique<server::TellimoorServer>(settings);
  app->Start();
  client = std::make_unique<TestClient>(app->Port());
}

void ServerTest::TearDown() {
  client.reset();
  if (app) {
    app->Stop();
    app->Wait();
  }
  app.reset();
}

TestReply ServerTest::Call(const std::string& endpoint, const Fields& fields) {
  Fields all = {{"keycode", settings.ExpectedKeycode()}};
  all.insert(all.end(), fields.begin(), fields.end());
  return client->Post("/Tellimoor2020" + endpoint, EncodeForm(all));
}

std::int64_t ServerTest::NewPlayer(const std::string& imei) {
  auto reply = Call("/CreateUser.php", {{"imei_id", imei}});
  EXPECT_EQ(reply.status, 200u) << reply.body;
  return nlohmann::json::parse(reply.body).at("index_id").get<std::int64_t>();
}
