/*
 * Counts the uses of an avatar across templates: ApplyAvatars adds a use for an entry,
 * ReleaseAvatars takes it back, and the avatar is unloaded once no use is left.
 */
#include "platform/objects/scene_object.h"
#include "pools/animation/avatar_pools.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using AvatarAttachTest = EngineTest;

/// A template's root that pairs an animator of its own, or none, with the avatar.
AvatarAttach& TemplateUsing(Avatar* avatar, bool hasAnimator) {
  auto* root = New<SceneObject>("Template");
  auto& attach = *root->AddComponent<AvatarAttach>();
  attach.avatars.push_back({hasAnimator ? root->AddComponent<Animator>() : nullptr, avatar});
  return attach;
}

TEST_F(AvatarAttachTest, AnAvatarIsUnloadedWhenTheLastTemplateThatUsesItIs) {
  const Ref<Avatar> avatar = New<Avatar>();
  AvatarAttach& first = TemplateUsing(avatar.Get(), true);
  AvatarAttach& second = TemplateUsing(avatar.Get(), false);  // Counts all the same.
  first.ApplyAvatars();
  second.ApplyAvatars();
  EXPECT_EQ(first.avatars[0].animator->GetAvatar(), avatar.Get());
  EXPECT_EQ(AvatarAttachs::UseCount(avatar.Get()), 2);

  first.ReleaseAvatars();
  RunFrames();
  // The Ref does not keep its object alive, so it tells whether the avatar was unloaded. The
  // frames run before it give a deferred unload the chance to show.
  ASSERT_TRUE(avatar);
  second.ReleaseAvatars();
  RunFrames();
  EXPECT_FALSE(avatar);
}

TEST_F(AvatarAttachTest, ReleasingAnAvatarThatWasNeverCountedIsLoggedOnce) {
  const Ref<Avatar> stranger = New<Avatar>();
  stranger->SetName("stranger");
  ExpectLog("avatar不存在0, stranger");
  AvatarAttachs::ReleaseAvatar(stranger.Get());
  // Neither the repeat nor the null adds a line to the log, and the avatar must outlive a release
  // that had no use behind it.
  AvatarAttachs::ReleaseAvatar(stranger.Get());
  AvatarAttachs::ReleaseAvatar(nullptr);
  EXPECT_EQ(CountLog("avatar不存在0"), 1);
  RunFrames();
  EXPECT_TRUE(stranger);
}

}  // namespace
}  // namespace Quorvel
