#pragma once

#include "platform/graphics/scene/scene_environment.h"
#include "platform/math/color.h"
#include "platform/objects/object.h"
#include "render/features/feature.h"

namespace Quorvel {

struct RSceneData;

class RSceneEnvironment {
 public:
  /// Sets the ambient light and the distance fog. They stay until the next map sets its own.
  static void Initialize(const RSceneData& sceneData);
  /// The same settings, for a scene that carries them itself.
  static SceneEnvironment Read(const RSceneData& sceneData);
};

/// Has the main camera draw with a map's height fog, if it has one.
class RSceneHeightFog final : public IFeature {
 public:
  void Initialize(const RSceneData& sceneData);
  void Release();

  std::string_view FeatureTypeName() const override { return "Quorvel.WebGL.RSceneHeightFog"; }
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::SingleInPassEvent; }
  void Execute(PassEvent, PipelineContext&) override {}
  void Execute(ProcessStep processStep, PipelineContext& context) override;

 private:
  Color heightColor_;
  Vector4 hightFogParam1_;
  Vector4 hightFogParam2_;
  bool isDirty_ = true;
  bool isEnable_ = false;
};

}  // namespace Quorvel
