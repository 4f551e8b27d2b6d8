#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/ServerSettings.h"
#include "server/TellimoorServer.h"
#include "tests/server/TestClient.h"
#include "tests/support/TestSupport.h"

// Which database a test runs against.
enum class Backend { Sqlite, Postgres };
std::string BackendName(const testing::TestParamInfo<Backend>& info);

// A whole server on a free loopback port, with its data in a temporary folder, on SQLite or on a
// PostgreSQL that the tests start themselves.
class ServerTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Settings changed before the server starts.
  virtual void Adjust(server::ServerSettings&) {}

  // Posts a game-server form, the key code first.
  TestReply Call(const std::string& endpoint, const Fields& fields);
  // Creates a player from a device id alone and gives its id.
  std::int64_t NewPlayer(const std::string& imei);

  testsupport::TempDir dir;
  server::ServerSettings settings;
  std::unique_ptr<server::TellimoorServer> app;
  std::unique_ptr<TestClient> client;
};

#define SERVER_BACKENDS(Suite) \
  INSTANTIATE_TEST_SUITE_P(Db, Suite, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName)
