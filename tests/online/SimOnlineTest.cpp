/*
 * Runs the simulator as a separate process and judges it by its exit status, its error text and
 * the JSON events it prints. Sim writes the actions to a file, starts the program and parses its
 * output; Http and Has then search the network events. The process keeps its profile in the sim
 * folder, apart from the fixture's device folder, so a test can read back afterwards what was
 * stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "data/PlayerUserInfor.h"
#include "engine/platform/DataDirectory.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/engine/platform/LoopbackHttpServer.h"
#include "tests/online/OnlineTestSupport.h"

using nlohmann::json;

// tellimoor-sim run, from outside, against the real server: every request in the trace, the social
// login typed through the real pointer input, and the network chosen on the command line.
class SimOnline : public OnlineTest {
 protected:
  struct Run {
    int status = -1;
    std::vector<json> events;
    std::string err;
  };
  Run Sim(std::vector<std::string> args, const json& actions) {
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir / "actions.json") << actions.dump();
    // The fixed arguments go in front, so a test passes just its own options, such as --server and
    // an address.
    args.insert(args.begin(), {TELLIMOOR_SIM_PROGRAM, "run", "--data-dir", (dir / "sim").string(),
                               "--actions", (dir / "actions.json").string()});
    // SDL's dummy audio driver lets the program run on a machine with no sound device.
    const std::vector<std::string> env = {"TELLIMOOR_OFFLINE=0",
                                          "TELLIMOOR_DATA_DIR=", "SDL_AUDIODRIVER=dummy",
                                          "TELLIMOOR_SCORE_SECRET=test-secret"};
    auto [status, out] = e2e::Run(args, env, dir.Path(), 120);
    Run r{status, {}, e2e::ReadAll(dir / "run.err")};
    std::istringstream lines(out);
    // Parsing with exceptions off gives a discarded value for a line that is not JSON, so plain
    // text in the output is skipped.
    for (std::string line; std::getline(lines, line);)
      if (auto j = json::parse(line, nullptr, false); !j.is_discarded()) r.events.push_back(j);
    return r;
  }
  static std::vector<json> Http(const Run& r) {
    std::vector<json> out;
    // An event without an "ev" key reads as an empty string here and is passed over.
    for (const json& e : r.events)
      if (e.value("ev", "") == "http") out.push_back(e);
    return out;
  }
  // Method, path and status must match in the same event. The order of requests is not checked.
  static bool Has(const std::vector<json>& http, const std::string& method, const std::string& path,
                  int status) {
    for (const json& e : http)
      if (e["method"] == method && e["path"] == path && e["status"] == status) return true;
    return false;
  }
};

TEST_F(SimOnline, EveryRequestIsInTheTraceAndALoginTypedOnTheScreenReachesTheServer) {
  StartServer();
  // The until steps wait for a scene by name, so a press is not sent before its button exists.
  json actions = {{{"until", "1.HomeScene"}},
                  {{"button", "StartButton"}},
                  {{"until", "2.MapScene_World1"}},
                  {{"button", "BtnLogin"}},
                  {{"wait", 0.5}}};
  // One press per letter: "mira" becomes Keym, Keyi, Keyr and Keya. The later press on
  // PasswordField sends the following keys there.
  for (char c : std::string("mira")) actions.push_back({{"button", std::string("Key") + c}});
  actions.push_back({{"button", "PasswordField"}});
  for (char c : std::string("sugar12")) actions.push_back({{"button", std::string("Key") + c}});
  actions.push_back({{"button", "Submit"}});
  // Leaves time for the replies to the login before the actions run out.
  actions.push_back({{"wait", 2}});
  const Run r = Sim({"--server", ServerUrl()}, actions);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto http = Http(r);
  for (const json& e : http) {
    EXPECT_TRUE(e.contains("t") && e["method"].is_string() && e["path"].is_string() &&
                e["status"].is_number())
        << e;
    EXPECT_EQ(e["path"].get<std::string>().find('?'), std::string::npos)
        << "no query (hashes, tokens) in a trace";
  }
  EXPECT_TRUE(Has(http, "POST", "/Tellimoor2020/GetOnlineAvatarLink.php", 200));
  EXPECT_TRUE(Has(http, "POST", "/Tellimoor2020/CreateUser.php", 200));
  EXPECT_TRUE(Has(http, "POST", "/Tellimoor2020/GetUserInforFromServer.php", 200));
  EXPECT_TRUE(Has(http, "GET", "/GetVersion.php", 200));
  EXPECT_TRUE(Has(http, "POST", "/social/login", 200));
  EXPECT_TRUE(Has(http, "GET", "/social/me", 200));
  EXPECT_TRUE(Has(http, "POST", "/Tellimoor2020/UpdateUserInfor.php", 200));

  // The server and the player's files both hold the account's name and id now.
  engine::DataDirectory::SetOverride(dir / "sim");
  PlayerUserInfor stored;
  ASSERT_TRUE(stored.readUserDataAndLevel());
  // The override chooses the profile folder that is read, so it points at the simulator's folder
  // for that one read and then goes back.
  engine::DataDirectory::SetOverride(dir / "device");
  EXPECT_EQ(stored.strName, "mira");
  const auto onServer = OnServer(stored.iIndex_Id);
  EXPECT_EQ(onServer.name, "mira");
  EXPECT_EQ(onServer.idFb, stored.strId_Fb);
  // This is the id a player has before a login, so the match above cannot come from two untouched
  // records.
  EXPECT_NE(stored.strId_Fb, "1111111111");
}

TEST_F(SimOnline, OfflineSendsNothingAndABadServerAddressIsRefused) {
  StartServer();
  // The server is up and its address is given, so an empty trace is the work of --offline.
  const Run offline = Sim({"--server", ServerUrl(), "--offline"}, json::array({{{"wait", 5}}}));
  ASSERT_EQ(offline.status, 0) << offline.err;
  // The message is evaluated just when the check fails, and then the list has a first element.
  EXPECT_TRUE(Http(offline).empty()) << Http(offline).front();
  EXPECT_EQ(offline.events.back()["ev"], "final");

  // In turn: a wrong scheme, no scheme, no host, and a query string. Each has to end with status 2
  // and an error that names the option.
  for (const char* bad : {"ftp://127.0.0.1/", "127.0.0.1:8080", "http://", "http://host/?x=1"}) {
    const Run r = Sim({"--server", bad}, json::array());
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--server"), std::string::npos) << r.err;
  }
}

TEST_F(SimOnline, AServerThatIsNotThereCostsOnlyLogLines) {
  const int port = testsupport::UnusedPort();
  const Run r =
      Sim({"--server", "http://127.0.0.1:" + std::to_string(port) + "/"}, json::array({{{"wait", 5}}}));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto http = Http(r);
  // Without this, the loop below would pass on an empty trace.
  ASSERT_FALSE(http.empty());
  // A request that got no reply is traced with status 0.
  for (const json& e : http) EXPECT_EQ(e["status"], 0) << e;
  EXPECT_EQ(r.events.back()["ev"], "final");
}
