#include "entity/data/rgui_data.h"
#include "entity/data/rgui_datas.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/packs/string_table.h"
#include "loading/tables/string_pool.h"
#include "platform/io/files.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"
#include "tests/scene_components/scene_test.h"
#include "tests/support/test_paths.h"
#include "tools/pack/entity/entity_steps.h"

namespace Quorvel {
namespace {

/// The sample's campfire blob with the particle keys of one hostile case changed, as the content network might send
/// it. Each is also a seed of the entity-blob fuzz target.
struct HostileCase {
  std::string_view file;
  /// What the log must say of it, if anything.
  std::string_view message;
  /// How many particle systems it holds.
  size_t systems = 3;
  /// Whether the fire burns on: not where every system waits to be fed by another.
  bool burns = true;
};

class HostileParticleData : public SceneTest, public testing::WithParamInterface<HostileCase> {
 protected:
  /// Reads the blob and makes its first tree, as a download of it does.
  std::vector<ParticleSystem*> Arrive(std::string_view file) {
    const Bytes input = *ReadFile(SourceFolder() / "fuzz/corpus/entity_blob" / file);
    const auto blob = RGUIData::ReadDataInBuffer(0, input);
    EXPECT_TRUE(blob && !(*blob)->nodeTrees.empty());
    if (!blob || (*blob)->nodeTrees.empty()) return {};
    const NodeTreeItem& tree = (*blob)->nodeTrees.front();
    StringTableWriter strings;
    const Pack::EntityIndexRow row{"hostile", "", {strings.Add(tree.abName)}};
    StringPool::ReadDataInBuffer(strings.Write());
    EXPECT_TRUE(RGUIDatas::ReadDataInBuffer(Pack::WriteEntityIndex({&row, 1}, input)));
    SceneObject* source =
        RGUIPrefabPools::TryGetPrefabIdentifier(tree.abName, tree.assetName, LoadPriority::LogicSync, false);
    EXPECT_TRUE(source);
    if (!source) return {};
    SceneObject* made = RGUIGameObjects::Instantiate(source, UILayer());
    return made->GetComponentsInChildren<ParticleSystem>(true);
  }
};

TEST_P(HostileParticleData, EndsInBoundedTimeAndMemoryWithAClearMessage) {
  AllowLog("数值无效");
  AllowLog("budget of this frame is spent");
  AllowLog("feeds back into it");
  AllowLog("the most they may");
  const std::vector<ParticleSystem*> systems = Arrive(GetParam().file);
  ASSERT_EQ(systems.size(), GetParam().systems) << "the fire, its embers and its sparks, and any more";
  // Checked before any frame: on code that takes these values as they stand, the first frames never end.
  if (GetParam().message == "数值无效") {
    ASSERT_GT(CountLog("数值无效"), 0) << "the value is refused as it is read";
  }
  for (const ParticleSystem* system : systems) {
    EXPECT_LE(system->main.maxParticles, ParticleSystem::kMostParticles);
    EXPECT_LE(system->main.duration, 100'000) << "a refused duration keeps what it had";
    for (const ParticleBurst& burst : system->emission.bursts) EXPECT_GE(burst.time, 0);
  }
  // Four seconds in steps of a third, the longest frame that the clock gives.
  Time::SetFrameStep(Time::kMaxDeltaTime);
  for (int frame = 0; frame < 12; ++frame) PlayerLoop::RunFrame();
  Time::SetFrameStep(0);
  if (!GetParam().message.empty()) {
    EXPECT_GT(CountLog(GetParam().message), 0) << GetParam().message;
  }
  size_t live = 0;
  for (const ParticleSystem* system : systems) {
    EXPECT_LE(system->ParticleCount(), std::max(system->main.maxParticles, 0));
    live += static_cast<size_t>(system->ParticleCount());
  }
  EXPECT_LE(ParticleArrays::LiveInAll(), ParticleSystem::kMostParticlesInAll);
  EXPECT_LE(ParticleArrays::RoomInAll(), ParticleSystem::kMostParticlesInAll);
  if (GetParam().burns) {
    EXPECT_GT(live, 0u) << "the fire still burns";
  }
}

INSTANTIATE_TEST_SUITE_P(Each, HostileParticleData,
                         testing::Values(HostileCase{"particles-subemitter-cycle", "feeds back into it"},
                                         HostileCase{"particles-burst-past", "数值无效"},
                                         HostileCase{"particles-duration-prewarm", "数值无效"},
                                         HostileCase{"particles-ring-buffer-max", "数值无效"},
                                         HostileCase{"particles-count-max", "数值无效"},
                                         HostileCase{"particles-burst-count-wide", ""},
                                         HostileCase{"particles-fan-out", "budget of this frame is spent"},
                                         HostileCase{"particles-prewarm-bound", "数值无效"},
                                         HostileCase{"particles-ring-at-bound", "feeds back into it", 3, false},
                                         HostileCase{"particles-dense-64", "budget of this frame is spent", 67},
                                         // One of each loop that the data lengthens, and of each bound on them.
                                         HostileCase{"particles-manual-255", "budget of this frame is spent"},
                                         HostileCase{"particles-manual-wide", "数值无效"},
                                         HostileCase{"particles-burst-at-bound", "budget of this frame is spent"},
                                         HostileCase{"particles-speed-ring-bound", "数值无效"},
                                         HostileCase{"particles-dag-walk", "", 320},
                                         HostileCase{"particles-rate-at-bound", "budget of this frame is spent"},
                                         HostileCase{"particles-rate-curve-spike", "数值无效"}),
                         [](const auto& info) {
                           std::string name(info.param.file.substr(10));
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace Quorvel
