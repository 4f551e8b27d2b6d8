#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "data/ClientGameController.h"
#include "data/DataEncryptor.h"
#include "data/GameData.h"
#include "data/XMLParser.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace datatest {

namespace fs = std::filesystem;

inline fs::path ProfileFolder() {
  return XMLParser::PersistentFolder("QVSDataGame");
}
inline fs::path UserDataFile() {
  return ProfileFolder() / "UserData.xml";
}
inline fs::path LevelFile() {
  return ProfileFolder() / "UserLevelsScore.xml";
}
inline fs::path SettingsFile() {
  return ProfileFolder() / "DeviceSetting.xml";
}

// The file's inode: every save replaces a file by a new one, so an unchanged inode means the file
// was not written.
inline ino_t InodeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

inline std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

inline bool HaveOpenssl() {
  return fs::exists("/usr/bin/openssl");
}

// Runs the openssl command line on `file` (deciphering, or enciphering with `encipher`) with the
// key in use; nothing when it fails.
inline std::optional<std::string> Openssl(const fs::path& file, bool encipher = false) {
  const std::string command = std::string("/usr/bin/openssl enc ") + (encipher ? "-e" : "-d") +
                              " -aes-256-ecb -a -A -K " + Hex(DataEncryptor::KeyNumber()) + " -in '" +
                              file.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// A temporary data directory, a world, and (on first use) the profile coordinator in it.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::Clear(); }
  void TearDown() override {
    GameData::SetPlayingLevelSource({});
    GameData::SetLevelResultPush({});
    engine::DeviceInfo::SetOfflineMode(false);
    DataEncryptor::SetKeyNumber(DataEncryptor::kDefaultKeyNumber);
  }

  ClientGameController& Controller() {
    if (!controller_)
      controller_ = world.CreateObject("ClientGameController")->AddComponent<ClientGameController>();
    return *controller_;
  }
  PlayerUserInfor& Me() { return *Controller().pMe; }

  // Me() with zeroed levels, as a new offline player starts.
  PlayerUserInfor& NewPlayer() {
    Me().CreateLevelArrays();
    return Me();
  }

  testsupport::ScopedDataDirectory data;
  engine::World world;

 private:
  ClientGameController* controller_ = nullptr;
};

}  // namespace datatest
