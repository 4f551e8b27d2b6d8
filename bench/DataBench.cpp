// The profile files at the size a finished game reaches: 3000 played levels, enciphered, each save
// atomic (temporary file, flush, rename) with the previous version kept as the backup. Each
// benchmark starts in a fresh data directory in the run's scratch folder under $TMPDIR (default
// /tmp), so the flushes hit that disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/BenchScratch.h"
#include "data/ClientGameController.h"
#include "data/DataEncryptor.h"
#include "data/GameData.h"
#include "data/XMLParser.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"

namespace {

class TempDataDirectory {
 public:
  TempDataDirectory() {
    std::string pattern = (bench::Scratch() / "profile-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    engine::DataDirectory::SetOverride(path_);
  }
  ~TempDataDirectory() {
    engine::DataDirectory::SetOverride(bench::ScratchDataDirectory());
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path path_;
};

// Every level played, with scores of realistic length.
void FillAllLevels(PlayerUserInfor& me) {
  me.CreateLevelArrays();
  me.iLevelActive = PlayerUserInfor::kLevelCount;
  for (std::size_t i = 0; i < me.arrLevelScore.size(); ++i) {
    me.arrLevelScore[i] = 10000 + static_cast<std::int32_t>((i * 7919) % 90000);
    me.arrStar[i] = static_cast<std::uint8_t>(1 + i % 3);
    me.arrBonusMark[i] = me.arrStar[i] == 3;
    me.arrSynchMark[i] = i % 10 != 0;
  }
}

void BM_SaveLevelFile(benchmark::State& state) {
  TempDataDirectory dir;
  PlayerUserInfor me;
  FillAllLevels(me);
  std::int32_t score = 0;
  for (auto _ : state) {
    me.arrLevelScore[0] = ++score;  // a real change each time
    if (!me.save_UserLevelToXml()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveLevelFile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  TempDataDirectory dir;
  PlayerUserInfor me;
  FillAllLevels(me);
  me.save_AllData_pMe();
  for (auto _ : state) {
    PlayerUserInfor loaded;
    if (!loaded.readUserDataAndLevel()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded.arrLevelScore.data());
  }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

// What the end of a won level costs: a better score recorded and both files written.
void BM_SaveLevelStatistics(benchmark::State& state) {
  TempDataDirectory dir;
  engine::World world;
  auto* controller = world.CreateObject("ClientGameController")->AddComponent<ClientGameController>();
  FillAllLevels(*controller->pMe);
  engine::DeviceInfo::SetOfflineMode(true);
  std::int32_t score = 1000000;
  for (auto _ : state) GameData::SaveLevelStatistics(1500, ++score, 3);
  engine::DeviceInfo::SetOfflineMode(false);
}
BENCHMARK(BM_SaveLevelStatistics)->Unit(benchmark::kMillisecond);

// The parts of a level-file save without the disk: building the document, serialising it and
// enciphering it.
void BM_LevelFileContent(benchmark::State& state) {
  TempDataDirectory dir;
  PlayerUserInfor me;
  FillAllLevels(me);
  me.save_UserLevelToXml();
  auto doc = XMLParser::ParseXML("UserLevelsScore.xml", XMLParser::FileLocation::PersistantResource, true,
                                 "QVSDataGame");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string content = XMLParser::FileContent(*doc, true);
    bytes = content.size();
    benchmark::DoNotOptimize(content.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LevelFileContent)->Unit(benchmark::kMillisecond);

}  // namespace
