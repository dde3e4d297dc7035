/*
 * Exposes the video player to scripts as the module WebGLVideo, each function under its C++ name.
 * Setting the clip list and the clean-up at the end of a game are not bound here.
 */
#include "hosts/host_bindings.h"
#include "hosts/video/webgl_video.h"
#include "platform/objects/rect_transform.h"
#include "platform/script/script_module.h"

namespace Quorvel {

void BindVideo(ScriptModule& globals) {
  globals.Module("WebGLVideo")
      .Function("CanPlayVideo", &WebGLVideo::CanPlayVideo)
      .Function("IsPlaying", &WebGLVideo::IsPlaying)
      .Function("IsSupportPreload", &WebGLVideo::IsSupportPreload)
      .Function("PreloadVideo", &WebGLVideo::PreloadVideo)
      .Function("PlayVideoByName", &WebGLVideo::PlayVideoByName)
      .Function("PlayVideo", &WebGLVideo::PlayVideo)
      .Function("PlayVideoByNameOnPath", &WebGLVideo::PlayVideoByNameOnPath)
      .Function("StopVideo", &WebGLVideo::StopVideo);
}

}  // namespace Quorvel
