#pragma once

#include "ui/controls/rgui_updating.h"
#include "widgets/controls/logic/motions.h"

namespace Quorvel {

struct RGUITweenerItem {
  LinkId targetRect = kNoLink;
  EntranceMove move;
  bool isAlpha = false;

  void Describe(RecordFields& f);
};

struct RGUITweenerData {
  static constexpr std::string_view kPoolName = "RGUITweenerComDataPool";

  std::vector<RGUITweenerItem> items;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Slides linked nodes into place, and may fade them in, in the first update after each enabling.
class RGUITweener : public RGUIUpdating {
  ENGINE_OBJECT(RGUITweener, RGUIUpdating);

 public:
  void Play();

  void Release() override;
  void ReadInPool(int index) override { itemList_ = Record<RGUITweenerData>(index).items; }
  void OnLinkInNodeTree() override;
  void OnDestroyInNodeTree() override { entrances_.KillAll(); }
  void OnUpdate() override;

 private:
  std::span<const RGUITweenerItem> itemList_;
  /// One for each item.
  std::vector<Ref<RGUINode>> targets_;
  Entrances entrances_;
};

}  // namespace Quorvel
