#pragma once

#include "platform/graphics/scene/render_settings.h"
#include "render/core/shader_names.h"
#include "tests/render/pipeline_test.h"

namespace Quorvel {

/// A pipeline test with a perspective view of a world made of boxes, probed by world position.
class SceneTest : public PipelineTest {
 protected:
  SceneTest() : PipelineTest(320, 240), camera(AddPixelCamera()) {
    camera.orthographic = false;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 200;
    View({0, 6, -8}, {});
    asset->srpFeaturesSetting = New<SrpFeaturesProfile>();
  }

  void View(Vector3 from, Vector3 to) {
    camera.GetTransform().SetPosition(from);
    camera.GetTransform().LookAt(to);
  }

  static MeshRenderer& AddBox(Vector3 center, Vector3 size, Material* material, uint32_t moreLayers = 0) {
    auto* object = New<SceneObject>("Box");
    object->GetTransform().SetPosition(center);
    object->GetTransform().SetLocalScale(size);
    object->AddComponent<MeshFilter>()->sharedMesh = &Mesh::Cube();
    MeshRenderer& renderer = *object->AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(material);
    renderer.renderingLayerMask |= moreLayers;
    return renderer;
  }

  /// Its top is at height 0.
  static MeshRenderer& AddGround(Material* material, uint32_t moreLayers = 0) {
    return AddBox({0, -0.5f, 0}, {300, 1, 300}, material, moreLayers);
  }

  /// Lists a setting in the feature profile.
  template <class Setting>
  Setting& Allow() {
    auto* setting = New<Setting>();
    asset->srpFeaturesSetting->components.push_back(setting);
    asset->srpFeaturesSetting->MarkDirty();
    return *setting;
  }

  /// Makes a feature asset, and lists it in the pipeline asset and in the profile.
  template <class Feature>
  Feature& Configure() {
    auto* feature = New<Feature>();
    Allow<SrpFeaturesComponent>().typeFeatureFullName = feature->FeatureTypeName();
    asset->renderFeatures.push_back(feature);
    asset->MarkDirty();
    return *feature;
  }

  Color ColorAt(Vector3 point) const {
    const Vector3 pixel = camera.WorldToScreenPoint(point);
    return ToColor(frame.pixels.at(Math::ToInt(pixel.y) * frame.width + Math::ToInt(pixel.x)));
  }

  testing::AssertionResult Shows(Vector3 point, Color expected, int tolerance = 6) const {
    const Vector3 pixel = camera.WorldToScreenPoint(point);
    return PixelIs(Math::ToInt(pixel.x), Math::ToInt(pixel.y), expected, tolerance);
  }

  static Color Grey(float level) { return {level, level, level}; }

  Camera& camera;
};

}  // namespace Quorvel
