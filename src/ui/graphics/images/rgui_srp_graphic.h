#pragma once

#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

/// Draws in place of a graphic on the override canvas of a sorting order. It builds nothing itself: its source hands it
/// everything, and it follows the source's position and scale, but not its rotation.
class RGUISrpGraphic final : public RGUIGraphic {
  ENGINE_OBJECT(RGUISrpGraphic, RGUIGraphic);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Null while it is idle.
  RGUIGraphic* SourceGraphic() const { return sourceGraphic_.Get(); }
  void SetSourceGraphic(RGUIGraphic* source);

  void SetRenderMesh(Mesh* mesh);
  void SetRenderMaterial(Material* value, int index);
  void SetRenderTexture(Texture* value);
  void SetRendererCull(bool isCull);
  /// It draws with this times the inherited alpha of the source.
  void SetRendereAlpha(float alpha);

  Mesh* GetMesh() const override;
  void SetIsForceRenderingOff(bool, ForceRenderingOffType) override {}
  void Release() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnPostWillRenderCanvases() override;
  void OnRender() override {}

 private:
  void UpdateTransform(const RGUINode& source);

  Ref<RGUIGraphic> sourceGraphic_;
  float alpha_ = 1;
  /// Whether it has followed this source yet.
  bool isPlaced_ = false;
};

/// Owns the override canvases, one for each sorting order, and the idle proxies.
class RGUISrpGraphics {
 public:
  static constexpr size_t kMostIdleProxies = 31;

  /// The template of override canvases; without one a bare canvas is made.
  static inline Ref<SceneObject> CanvasPrefab;

  static RGUISrpGraphic* CreateGraphic();
  static void ReleaseGraphic(RGUISrpGraphic& proxy);
  /// Made at first use under "GameRoot/UILayer". Null while there is no such object.
  static Canvas* GetOverrideCanvas(int order);

  /// The override canvases' logic is off under a full-screen view.
  static void OnSetIsInFullScreenView(bool isInFullScreenView);
  static void OnGameStop();
};

}  // namespace Quorvel
