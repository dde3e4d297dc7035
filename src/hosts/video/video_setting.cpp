/*
 * Ties the clip list and each clip's fields to the names they have in the asset's data.
 */
#include "hosts/video/video_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void WebGLVideoSetting::VideoItem::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("md5", md5);
  f.Field("ext", ext);
  f.Field("size", size);
}

void WebGLVideoSetting::Describe(Fields& f) { f.Field("videoList", videoList); }

}  // namespace Quorvel
