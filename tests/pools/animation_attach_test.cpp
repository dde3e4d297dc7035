#include "pools/animation/animation_attach.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using AnimationAttachTest = EngineTest;

TEST_F(AnimationAttachTest, WithEveryClipInItShowsItsRenderersAndPlaysTheChosenClip) {
  auto* object = New<SceneObject>("Door");
  object->SetActive(false);
  object->AddComponent<MeshFilter>()->sharedMesh = &Mesh::Cube();
  auto* renderer = object->AddComponent<MeshRenderer>();
  auto* animation = object->AddComponent<Animation>();
  auto* swing = New<AnimationClip>();
  swing->SetCurves({{"", "localPosition.x", {{{0, 0}, {1, 1}}}}});
  animation->AddClip(swing, "Swing");
  auto* attach = object->AddComponent<AnimationAttach>();
  attach->loading.animations = {{.animation = animation, .renderers = {renderer}},
                                {.animation = nullptr, .clips = {{.guidStrId = 5}}}};
  ExpectLog("[AnimationAttach] Animation missing Door");
  object->SetActive(true);
  EXPECT_TRUE(renderer->forceRenderingOff);
  attach->PlayClip(animation, "Swing");  // Not all in yet: it becomes the first to play.
  EXPECT_FALSE(animation->IsPlaying());

  RunFrames(1);  // Nothing to load: all is in at the first update.
  EXPECT_TRUE(attach->loading.IsAllLoaded());
  EXPECT_FALSE(renderer->forceRenderingOff);
  EXPECT_TRUE(animation->IsPlaying("Swing"));

  object->SetActive(false);  // Enabled again, it plays again without loading anything.
  object->SetActive(true);
  EXPECT_TRUE(animation->IsPlaying("Swing"));
}

}  // namespace
}  // namespace Quorvel
