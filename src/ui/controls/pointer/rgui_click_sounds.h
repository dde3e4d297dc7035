#pragma once

#include <string>

#include "entity/components/rgui_com.h"
#include "platform/input/events/events.h"

namespace Quorvel {

struct ButtonClickSoundItem {
  std::string_view audioPath;

  void Describe(RecordFields& f) { f.StringId("audioPath", audioPath); }
};

/// Plays a sound through the host's audio on every click of its node.
class RGUIButtonClickSound : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIButtonClickSound, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override { audioPath_ = {}; }
  void ReadInPool(int index) override { audioPath_ = Record<ButtonClickSoundItem>(index).audioPath; }

  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override;

 private:
  std::string_view audioPath_;
};

struct ClickSoundItem {
  AssetNames sound;

  void Describe(RecordFields& f) { f.Asset("sound", sound); }
  void ToClassic(ClassicNode& node) const;
};

/// Asks the scripts for a sound on every click of its node.
class RGUIClickSound : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIClickSound, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  using ClickDelegate = std::function<void(const std::string& bundleName, const std::string& assetName)>;

  /// Plays the sound. The root sets it once the scripts run, if the entity runtime is on.
  static inline ClickDelegate OnClick;

  void Release() override { sound_ = {}; }
  void ReadInPool(int index) override { sound_ = Record<ClickSoundItem>(index).sound; }

  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override;

 private:
  AssetNames sound_;
};

}  // namespace Quorvel
