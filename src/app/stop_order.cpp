// The services, in the order in which a restart has them drop their state: users before what they use.

#include "app/engine_event.h"
#include "app/game_root.h"
#include "foundation/log/logs.h"
#include "hosts/device/webgl_device.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "pools/classic/font_attach.h"
#include "pools/classic/image_attach.h"
#include "pools/classic/main_camera_cull_ui.h"
#include "pools/classic/raw_image_attach.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "pools/interface/texture_pools.h"
#include "render/core/quorvel_engine.h"

namespace Quorvel {

// Attachments stop before the texture, atlas and sprite pools, and these before the bundle cache
// and memory, so that nothing still in use loses what it was taken from. Logs stop next to last,
// after each of the services above them. DisposeEngine comes at the very end, when no later step
// can need the engine. A new service belongs above the ones it calls while stopping.
void GameRoot::StopModules() {
  FontAttachs::OnGameStop();
  ImageAttachs::OnGameStop();
  RawImageAttachs::OnGameStop();
  WebGLSharedBuffers::OnGameStop();
  WebGLUpdateUrl::OnGameStop();
  WebGLDevice::OnGameStop();

  TexturePools::Instance().OnGameStop();
  SpriteAtlasPools::Instance().OnGameStop();
  SpritePools::Instance().OnGameStop();
  WebGLLzmaBundles::OnGameStop();
  WebGLBundleCache::OnGameStop();
  WebGLMemory::OnGameStop();
  MainCamerCullUIs::OnGameStop();

  WebGLGameEngineEvent::OnGameStop();
  WebGLLogs::OnGameStop();
  QuorvelEngine::DisposeEngine();
}

}  // namespace Quorvel
