#pragma once
#include <optional>
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The hidden developer screen's panel: a number typed on its own keypad (so a mouse, a finger and
// the headless runner all type the same way), then set as the player's highest unlocked level or
// added to the coins. Every change goes to the profile files at once.
class DeveloperPanel : public engine::Component {
 public:
  static constexpr std::size_t kMaxDigits = 9;  // any such number fits an int
  std::string number;                           // what the field shows

  void Type(char digit);
  void Delete();
  // The field as a whole number; empty when there is nothing that parses.
  std::optional<int> Value() const;
  void SetLevel();
  void AddCoins();
  void Home();

  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;

 private:
  void Show();
  void Report(const std::string& line);
  engine::ChildPaths paths_;
  engine::ObjectHandle field_, status_;
};
