#pragma once

#include "platform/graphics/scene/light.h"
#include "render/core/pipeline_context.h"
#include "render/core/quorvel_engine.h"
#include "render/features/features.h"
#include "tests/support/pixel_test.h"

namespace Quorvel {

/// A feature made of callbacks.
struct TestFeature : IFeature {
  /// Registers it without the quality check.
  void Add(PassEvent passEvent, CameraTagFlag cameras = CameraTagFlag::MainCamera, IFeatureTrigger* trigger = nullptr) {
    Features::Instance().AddFeature(this, cameras, passEvent, false, trigger, true);
  }

  std::string_view FeatureTypeName() const override { return "Quorvel.TestFeature"; }
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return needs; }
  void Execute(PassEvent passEvent, PipelineContext& context) override {
    ++runs;
    if (onPass) onPass(passEvent, context);
  }
  void Execute(ProcessStep processStep, PipelineContext& context) override {
    if (onStep) onStep(processStep, context);
  }

  AttributeFlag needs = AttributeFlag::None;
  std::function<void(PassEvent, PipelineContext&)> onPass;
  std::function<void(ProcessStep, PipelineContext&)> onStep;
  int runs = 0;
};

/// A pixel test with the engine running and the forward pipeline drawing, on its default settings.
class PipelineTest : public PixelTest {
 protected:
  explicit PipelineTest(int width = 64, int height = 64) : PixelTest(width, height) {
    QuorvelEngine::OnProgramLoaded();
    asset = QuorvelEngine::GetPipelineAsset();
    asset->optimizeSetting = New<PipelineOptimizeSetting>();
  }

  /// A camera after the others that keeps their picture and sees one layer.
  static Camera& AddLaterCamera(std::string_view tag, int layer) {
    Camera& camera = AddPixelCamera(tag);
    camera.depth = static_cast<float>(layer);
    camera.clearFlags = CameraClearFlags::Depth;
    camera.cullingMask = 1 << layer;
    return camera;
  }

  /// It shines along z.
  static Light& AddLight(LightType type, Color color, Vector3 position = {}) {
    Light& light = *New<SceneObject>("Light")->AddComponent<Light>();
    light.type = type;
    light.color = color;
    light.GetTransform().SetPosition(position);
    return light;
  }

  static Material* Lit(Color color) {
    auto* material = New<Material>(Shader::Find("Quorvel/Lit"));
    material->SetMainColor(color);
    return material;
  }

  Ref<QuorvelRenderPipelineAsset> asset;
};

}  // namespace Quorvel
