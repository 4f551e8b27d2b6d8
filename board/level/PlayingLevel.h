#pragma once
#include "board/level/LevelData.h"

// The level being played as the interface reads it: its number and its model, without the board
// that loads it. The board's level loader is the one implementation and publishes itself while it
// is the loader in service.
class PlayingLevel {
 public:
  virtual int Number() const = 0;
  virtual const LevelData& Data() const = 0;
  // The level is the game's own of its number (not a file a tool or a designer plays as it).
  virtual bool IsGameLevel() const = 0;

  // The loader in service, or null when there is none (the reader's step then does nothing).
  static const PlayingLevel* Find() { return current_; }

 protected:
  PlayingLevel() = default;
  PlayingLevel(const PlayingLevel&) = delete;
  PlayingLevel& operator=(const PlayingLevel&) = delete;
  ~PlayingLevel() {
    if (current_ == this) current_ = nullptr;
  }
  void Publish() const { current_ = this; }

 private:
  static inline thread_local const PlayingLevel* current_ = nullptr;
};
