/*
 * Draws a two-coloured scene through the pipeline, has the snapshot component on the camera's node
 * put a picture of it into a raw image that covers the view, and checks pixels after the scene has
 * changed. The fixture builds scene, camera and window and draws one frame before a test starts. A
 * snapshot takes several frames to finish, so the tests watch closeCount, which the callback
 * raises, against the frames drawn.
 */
#include "platform/graphics/scene/volume.h"
#include "render/core/targets/render_target.h"
#include "tests/render/pipeline_test.h"
#include "tests/support/content/entity_test.h"
#include "tests/ui/graphics/window_json.h"
#include "ui/graphics/images/rgui_raw_image.h"
#include "ui/graphics/rgui_camera_snapshot.h"

namespace Quorvel {
namespace {

/// A scene that is red on the left and blue on the right, and a window that covers it with a raw image.
class CameraSnapshot : public PipelineTest, public EntityRig {
 protected:
  CameraSnapshot() : PipelineTest(200, 200) {
    AllowEntityNotices(*this);
    auto& uiCamera = *New<SceneObject>("UICamera");
    uiCamera.GetTransform().SetParent(UILayer()->Parent());
    uiVolume = uiCamera.AddComponent<Volume>();
    uiVolume->SetEnabled(false);

    eye = &Build(R"({"components": {"Transform": {"position": [100, 100, -10]}, "Camera": {"tag": "MainCamera"},
                                    "UICameraSnapshotF4": {"gaussianMaxRadius": 2, "iteration": 2}}})");
    camera = eye->GetGameObject()->GetComponent<Camera>();
    camera->orthographic = true;
    // Half the height of the view: with 200 by 200 pixels and the eye at (100, 100), one unit is
    // one pixel and the quads meet at x = 100.
    camera->orthographicSize = 100;
    left = &AddQuad({0, 0, 100, 200}, 0, Unlit(Color::Red()));
    AddQuad({100, 0, 100, 200}, 0, Unlit(Color::Blue()));

    snapshot = &ComAt<RGUIUICameraSnapshotF4>(*eye, "", ComType::UICameraSnapshotF4);
    snapshot->SetCloseMainCameraFunc([this] { ++closeCount; });
    back = &ComAt<RGUIRawImage>(Build(WindowOf({Box("Back", {}, {200, 200}, R"("RawImage": {})")})), "Back",
                                ComType::RawImage);
    DrawFrame();
  }

  Ref<RGUINode> eye;
  Ref<Camera> camera;
  Ref<Volume> uiVolume;
  Ref<MeshRenderer> left;
  Ref<RGUIUICameraSnapshotF4> snapshot;
  Ref<RGUIRawImage> back;
  int closeCount = 0;
};

TEST_F(CameraSnapshot, FreezesABlurredPictureAndThenTellsTheScripts) {
  for (const bool overridesIntermediate : {true, false}) {
    SCOPED_TRACE(overridesIntermediate);
    closeCount = 0;
    left->SetSharedMaterial(Unlit(Color::Red()));
    snapshot->SetIsUseOverrideIntermediate(overridesIntermediate);
    snapshot->SnapShot(*back);
    const Texture* texture = back->GetTexture();
    // A second call before the next frame must keep the texture that the first one assigned.
    snapshot->SnapShot(*back);
    EXPECT_EQ(back->GetTexture(), texture);
    EXPECT_NEAR(texture->Width(), 60, 1);
    EXPECT_TRUE(uiVolume->Enabled());
    DrawFrame();
    EXPECT_EQ(closeCount, 0);

    // Repainted only after a frame has been drawn for the snapshot, so red at x = 5 shows that the
    // image no longer follows the scene.
    left->SetSharedMaterial(Unlit(Color::Green()));
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(closeCount, 1);
    EXPECT_TRUE(PixelIs(5, 100, Color::Red(), 16));
    EXPECT_TRUE(PixelIs(195, 100, Color::Blue(), 16));
    // Six pixels left of the seam at x = 100, where the scene itself has no blue.
    EXPECT_GT(frame.At(94, 100).b, 16) << "the blue has run into the red";
    snapshot->DelSnapShotImg();
  }
}

TEST_F(CameraSnapshot, OneThatIsCutShortLeavesThePipelineAloneAndTheNextGetsItsFullTime) {
  // Disabling comes last because nothing here enables the component again for another snapshot.
  const std::function<void()> interruptions[] = {[&] { snapshot->DelSnapShotImg(); },
                                                 [&] { snapshot->SetIsEnabled(false); }};
  for (const auto& interrupt : interruptions) {
    snapshot->SnapShot(*back);
    DrawFrame();
    ASSERT_NE(RenderTarget::Instance()->GetOverrideIntermediate(), nullptr);
    interrupt();
    EXPECT_EQ(RenderTarget::Instance()->GetOverrideIntermediate(), nullptr);
  }
  EXPECT_FALSE(uiVolume->Enabled());
  // Each snapshot got a single frame, and the two must not add up to a finished one.
  EXPECT_EQ(closeCount, 0);
}

}  // namespace
}  // namespace Quorvel
