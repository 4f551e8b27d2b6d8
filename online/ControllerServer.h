#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Singleton.h"

// Fetches the version document and, when it announces a newer app list than the one cached, the
// list itself; then prepares the list's items (pictures downloaded) for the more-games panel and
// the promotions, and reads this game's newest published version for the update prompt. Offline,
// or when the version request fails, the cached list (on the first run the shipped one) is used.
class ControllerServer : public engine::Singleton<ControllerServer> {
 public:
  std::string m_strServerVersion_AND = "1.1.01";
  std::int32_t m_iServerVersionCode_AND = 1;
  std::string m_spriteDefault;  // shown for an app whose picture cannot be downloaded

  // Scene setting "m_spriteDefault".
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

  // The start sequence; runs once per run when the service starts.
  void StartSequence();
  // Prepares the items of an app list's text (a JSON object with a "data" array of rows).
  void PrepareLoadInfoListApp(const std::string& listText);
  // Whether the items were prepared in this run.
  bool Prepared() const { return m_bPrepared; }

  std::string VersionAddress() const;
  std::string ListAddress() const;

 private:
  bool m_bStarted = false;
  bool m_bPrepared = false;
};
