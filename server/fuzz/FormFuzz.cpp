// libFuzzer target: a request body through the form parser, the typed field reads of the game
// server and the level list's JSON, as a hostile client could send it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/game/FormReader.h"
#include "server/game/LevelList.h"
#include "server/http/FormFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto form = server::FormFields::Parse(body, error, 32);
  if (!form) return 0;
  server::FormReader reader(*form);
  reader.Int("index_id", 1, std::int64_t{1} << 53, false);
  reader.Text("name", 64, false);
  reader.Token("imei_id", 128, "0123456789abcdefABCDEF-", false);
  reader.Boosters("booster_value", false);
  if (const std::string* levels = form->Find("json_levels")) server::ParseLevelList(*levels, error);
  // The whole body as a level list too, so the JSON reader sees unescaped input as well.
  server::ParseLevelList(body, error);
  return 0;
}
