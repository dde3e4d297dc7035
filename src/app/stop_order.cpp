// The services, in the order in which a restart has them drop their state: users before what they use.

#include "app/engine_event.h"
#include "app/game_root.h"
#include "foundation/log/logs.h"
#include "hosts/device/webgl_device.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "render/core/quorvel_engine.h"

namespace Quorvel {

void GameRoot::StopModules() {
  WebGLSharedBuffers::OnGameStop();
  WebGLUpdateUrl::OnGameStop();
  WebGLDevice::OnGameStop();

  WebGLLzmaBundles::OnGameStop();
  WebGLBundleCache::OnGameStop();
  WebGLMemory::OnGameStop();

  WebGLGameEngineEvent::OnGameStop();
  WebGLLogs::OnGameStop();
  QuorvelEngine::DisposeEngine();
}

}  // namespace Quorvel
