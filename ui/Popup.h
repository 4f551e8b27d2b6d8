#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

// The root of an open popup: a dimming background behind it that fades in, the open and close
// animations, and the popup's removal a fixed time after it closes.
class Popup : public engine::Component {
 public:
  engine::Color backgroundColor{10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 0.6f};
  engine::ObjectHandle m_background;

  void Open();
  void Close();
  void Closed();
  void AddBackground();
  void RemoveBackground();
  bool IsClosing() const { return closing_; }

  void Configure(const nlohmann::json& settings) override;

 private:
  engine::Sequence DestroyAfter(float seconds);
  // Closing reports once, however often a popup is asked to close.
  void ReportClosed();
  bool closing_ = false;
};
