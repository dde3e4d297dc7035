// Plays the sample for a long time inside this process, on the null device, and counts what it leaves behind.

#include <malloc.h>

#include <map>

#include "entity/creation/asset_load_pools.h"
#include "entity/creation/game_objects.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_pools.h"
#include "loading/residency/bundle_cache.h"
#include "platform/graphics/device/device.h"
#include "platform/script/script_state.h"
#include "platform/tween/tweens.h"
#include "pools/interface/sprite_pools.h"
#include "pools/interface/texture_pools.h"
#include "pools/materials/material_datas.h"
#include "pools/meshes/mesh_pools.h"
#include "tests/app/client_fixture.h"
#include "tests/end_to_end/sample_game.h"

extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace Quorvel {
namespace {

/// A round opens and closes every window, says something and travels to the other map.
constexpr std::string_view kPlayer = R"(
  local Server, Window = require "server", require "windows/window"
  local function Await(condition) repeat coroutine.step() until condition() end
  local function Show(name, ...)
    local window = require(("windows/%s_window"):format(name))
    window:Open(...)
    Await(function() return window.parts end)
    coroutine.step(2)
    return window
  end

  local hud, sceneId = require "windows/hud_window", 1
  local function Round()
    Show("login", print, "Again"):Close()
    Show("settings"):Close()
    Show("bag"):Get("List", RecyclingScroller):ReloadData(0.5)
    Show("chat")
    Server.Send("Chat", "Hello [smile]")
    coroutine.step(2)
    require("windows/settings_window"):Open()  -- Closed again while it is being built.
    Window.CloseAll()
    sceneId = 3 - sceneId
    Server.Send("ChangeScene", sceneId)
    Await(function() return hud.parts end)
  end

  function Play(rounds)
    Played = nil
    coroutine.start(function()
      Await(function() return hud.parts end)
      for _ = 1, rounds do Round() end
      Played = true
    end)
  end
  require("game").LogIn("Soak"))";

int64_t HeapBytes() {
#ifdef __SANITIZE_ADDRESS__
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
#endif
}

using Counts = std::map<std::string, int64_t>;

/// The live objects of each class, and what each pool holds.
Counts CountEverything() {
  const DeviceCounters& device = GraphicsDevice::Current().Counters();
  Counts counts = {
      {"nodes", RGUINodeTree::TotalNodeCount()},
      {"pooled nodes", RGUINodeTree::GetPoolNodeCount()},
      {"entity objects", RGUIGameObjects::TotalGoCount()},
      {"pooled objects", RGUIGameObjectPool::InPoolGoCount()},
      {"components in use", RGUIPools::UsingComCount()},
      {"created objects", GameObjects::GetStatistics().goCount},
      {"loaded assets", AssetLoadPools::AssetCount()},
      {"textures", TexturePools::Instance().GetTextureCount()},
      {"sprites", SpritePools::Instance().GetSpriteCount()},
      {"meshes", MeshPools::Instance().GetMeshCount()},
      {"materials in use", MaterialDatas::GetUsingMaterialCount()},
      {"pooled materials", MaterialDatas::GetMaterialPoolCount()},
      {"bundles", WebGLBundleCache::totalAbCount},
      {"tweens", Tweens::ActiveCount()},
      {"device textures", device.liveTextures},
      {"device meshes", device.liveMeshes},
      {"device programs", device.livePrograms},
  };
  ObjectTable::ForEach(Object::kType, [&](Object& object) { ++counts[std::string(object.GetType().name)]; });
  return counts;
}

class Soak : public ClientTest {
 protected:
  Soak() {
    UseSample(game);
    for (const std::string& line : kConnectionLines) AllowLog(line);
  }

  void LogIn() {
    ++starts_;
    ASSERT_TRUE(RunUntil([this] { return CountLog("LoginStep_OpenLoginView") == starts_; }));
    ASSERT_TRUE(RunLua(kPlayer));
  }

  /// An even number of rounds ends on the map that they began on.
  void Play(int rounds) {
    for (int played = 0; played < rounds; played += 2) {
      ASSERT_TRUE(RunLua("Play(2)"));
      ASSERT_TRUE(AwaitGlobal("Played"));
      // The pools take only a few things back in each frame, and these rounds are faster than any player's.
      ASSERT_TRUE(RunUntil(
          [] { return RGUINodeTree::WaitReleaseNodeCount() + RGUIGameObjectPool::WaitBackPoolGoCount() == 0; }));
    }
  }

  /// Lets some game time pass first, for what is released after a delay.
  void Measure() {
    RunFrames(100, 0.2f);
    server.ClearRequests();
    EXPECT_TRUE(RunLua("collectgarbage(); collectgarbage()"));
    for (const auto& [what, count] : CountEverything()) {
      int64_t& peak = peaks_.try_emplace(what, count).first->second;
      if (count > peak) ++newPeaks_[what];
      peak = std::max(peak, count);
    }
    scriptBytes_.push_back(static_cast<int64_t>(Root().LuaState()->MemoryBytes()));
    heapBytes_.push_back(HeapBytes());
  }

  void ExpectLevel() {
    constexpr int64_t kKilobyte = 1024;
    // A pool holds the most that was ever needed at once, and that depends on when downloads and messages arrive. So a
    // count may reach a new peak now and then, but a leak does so again and again.
    for (const auto& [what, times] : newPeaks_) EXPECT_LE(times, std::ssize(heapBytes_) / 4) << what;
    EXPECT_LT(scriptBytes_.back() - scriptBytes_.front(), 16 * kKilobyte);
    EXPECT_LT(heapBytes_.back() - heapBytes_.front(), 6144 * kKilobyte);

    // A pooled mesh grows once, when it first holds a long text, whereas a leak shows in every step. So the smaller
    // steps decide. Their allowance is for the log that the fixture keeps.
    std::vector<int64_t> steps;
    for (size_t i = 1; i < heapBytes_.size(); ++i) steps.push_back(heapBytes_[i] - heapBytes_[i - 1]);
    std::ranges::sort(steps);
    EXPECT_LT(steps[steps.size() / 4], 16 * kKilobyte) << testing::PrintToString(steps);
  }

 private:
  int starts_ = 0;
  Counts peaks_;
  Counts newPeaks_;
  std::vector<int64_t> scriptBytes_;
  std::vector<int64_t> heapBytes_;
};

TEST_F(Soak, TwoHundredRoundsOfWindowsAndMapsLeaveMemoryAndPoolsLevel) {
  Start();
  ASSERT_NO_FATAL_FAILURE(LogIn());
  for (int rounds = 10; rounds <= 200; rounds += 10) {
    ASSERT_NO_FATAL_FAILURE(Play(10));
    if (rounds >= 40) Measure();  // By then the chat's history is full.
  }
  ExpectLevel();
}

TEST_F(Soak, TwentyRestartsLeaveMemoryAndPoolsLevel) {
  Start();
  for (int restarts = 0; restarts <= 20; ++restarts) {
    if (restarts > 0) Root().Restart();
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Play(2));
    if (restarts >= 2) Measure();  // By then everything comes from the cache.
  }
  ExpectLevel();
}

}  // namespace
}  // namespace Quorvel
