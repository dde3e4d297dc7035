#pragma once

#include <vector>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/behaviour.h"

namespace Engine {

/// Shows one level of an object's renderers at a time while it is enabled, chosen by the object's height on the main
/// camera's screen: the first level whose transition height that reaches, and no level below the last one. Disabled,
/// it hides nothing and leaves each renderer to its own enabled flag. It decides once a frame, after the updates.
class LODGroup final : public Behaviour {
  ENGINE_OBJECT(LODGroup, Behaviour);

 public:
  struct LOD {
    /// The smallest share of the screen's height, 0 to 1, at which this level shows.
    float screenRelativeTransitionHeight = 0;
    std::vector<Ref<Renderer>> renderers;

    void Describe(Fields& f);
  };

  void Describe(Fields& f) override;

  /// The level that a share of the screen's height chooses; -1 for none.
  int LevelFor(float screenRelativeHeight) const;
  /// The level shown since the last decision; -1 for none, or while disabled.
  int CurrentLevel() const { return currentLevel_; }
  /// Decides now, against that camera; a null camera shows level 0.
  void Choose(const class Camera* camera);

  /// The object's height in its own units, scaled by its largest world scale.
  float size = 1;
  std::vector<LOD> lods;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void Show(int level);

  int currentLevel_ = -1;
};

}  // namespace Engine
