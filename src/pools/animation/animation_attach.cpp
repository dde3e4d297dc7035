/*
 * Ties a ClipListLoading to the life of a behaviour: enabling starts or resumes it, each update
 * polls it, and destruction gives its clips back.
 */
#include "pools/animation/animation_attach.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

void AnimationAttach::Describe(Fields& f) {
  f.Array("animations", loading.animations, [&f](ClipListAnimation& item) {
    f.Record({}, [&] {
      f.Field("animation", item.animation);
      f.Field("defaultNameId", item.defaultNameId);
      f.Array("clips", item.clips, [&f](ClipListClip& clip) {
        f.Record({}, [&] {
          f.Field("guidStrId", clip.guidStrId);
          f.Field("nameStrId", clip.nameStrId);
        });
      });
      f.Field("renderers", item.renderers);
    });
  });
}

void AnimationAttach::OnEnable() {
  loading.TryInitialize(GetObject().Name());
  loading.TryPlay();
}

// Destroy must come first: it walks the animations to unregister their renderers, and Release
// empties that list.
void AnimationAttach::OnDestroy() {
  loading.Destroy();
  loading.Release();
}

}  // namespace Quorvel
