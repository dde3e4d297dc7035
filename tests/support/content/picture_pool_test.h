#pragma once

#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory_gauge.h"
#include "pools/classic/font_attach.h"
#include "pools/classic/image_attach.h"
#include "pools/classic/raw_image_attach.h"
#include "pools/interface/texture_pools.h"
#include "tests/support/content/content_test.h"

namespace Quorvel {

/// Real content, with the pools of textures, sprites and atlases and the classic attachments running over it.
class PicturePoolTest : public ContentTest {
 protected:
  PicturePoolTest() { StartPools(); }
  ~PicturePoolTest() override { StopPools(); }

  void OnFrame() override {
    WebGLAssetPools::ClearInEveryFrame();
    ImageAttachs::Update();
    RawImageAttachs::Update();
    sprites.Update();
    atlases.Update();
    textures.Update();
  }

  void StartPools() {
    textures.Initialize();
    atlases.Initialize();
    sprites.Initialize();
  }
  void StopPools() {
    FontAttachs::OnGameStop();
    ImageAttachs::OnGameStop();
    RawImageAttachs::OnGameStop();
    textures.OnGameStop();
    atlases.OnGameStop();
    sprites.OnGameStop();
    WebGLAssetPools::DestroyGlobalPoolData();
  }

  /// Runs frames, with the clock all but standing, until `done`.
  [[nodiscard]] static bool Await(const std::function<bool()>& done) { return RunUntil(done, kSecondsWhileWaiting); }

  /// Memory counts as short from the next measurement on, but not so short that any life is cut.
  static void MakeMemoryShort() {
    constexpr int kWarmMb = 100;
    WebGLMemory::SetMemoryThreshold(0, kWarmMb, 100'000, 200'000);
    MemoryGauge::reservedBytes = [] { return int64_t{kWarmMb} << 20; };
  }
  /// Lets every lifetime run out while memory is short, and gives the sweeps time to finish.
  static void LetEverythingExpire() {
    MakeMemoryShort();
    RunFrames(12, 100);
    RunFrames(60);
  }

  TexturePools& textures = TexturePools::Instance();
  SpriteAtlasPools& atlases = SpriteAtlasPools::Instance();
  SpritePools& sprites = SpritePools::Instance();
};

}  // namespace Quorvel
