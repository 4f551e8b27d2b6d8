#pragma once
#include <array>
#include <string>

namespace server {

struct RemoteConfigDefault {
  std::string key;
  std::string value;
};

// The keys the game reads from its remote configuration, with the values served when no setting
// changes them (the game's own construction defaults, so an unconfigured server changes nothing).
inline const std::array<RemoteConfigDefault, 8> kRemoteConfigDefaults = {{
    {"mapscene_show_menurate", "true"},
    {"mapscene_show_model", "1"},
    {"mapscene_showrate_timenumber", "8"},
    {"min_level_show_rate", "10"},
    {"MaxCountMenuHome", "1"},
    {"MaxCountMenuWin", "1"},
    {"MaxCountMenuLose", "1"},
    {"MaxCountPause", "1"},
}};

}  // namespace server
