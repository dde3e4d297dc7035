#pragma once

#include "entity/components/rgui_com.h"

namespace Engine {
class Material;
}

namespace Quorvel {

class ClassicNode;

/// Stores nothing; in a classic template the kind becomes the classic grey.
struct UIGreyItem {
  void ToClassic(ClassicNode& node) const;
};

/// Greys its node and all that are below it at the time, active or not, by giving their graphics another material.
class RGUIGrey : public RGUICom {
  ENGINE_OBJECT(RGUIGrey, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  bool GetIsGrey() const { return isGrey_; }
  /// Greying needs a material; without one nothing happens.
  void SetIsGrey(bool isGrey, Material* greyMaterial);

  /// Leaves the graphics as they are.
  void Release() override { isGrey_ = false; }

  /// An object pool calls these around moving an object back into use. A greyed node that moves meanwhile is restored.
  static void OnStartResumeInGoPool() { isResuming_ = true; }
  static void OnStopResumeInGoPool() { isResuming_ = false; }
  static void TryResume(RGUINode& moved);

 private:
  static inline bool isResuming_ = false;

  bool isGrey_ = false;
};

}  // namespace Quorvel
