#include <benchmark/benchmark.h>
#include <fmt/ranges.h>

#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/objects/log.h"
#include "render/modules/srp_effect_core.h"
#include "tests/support/content/entity_rig.h"

namespace Quorvel {
namespace {

constexpr int kParts = 8;

/// An effect of a root and eight parts: the root's components name every part, or there are none.
std::string EffectTemplate(bool withEffect) {
  std::vector<std::string> parts, entries;
  for (int i = 0; i < kParts; ++i) {
    parts.push_back(fmt::format(R"({{"name": "Part{}"}})", i));
    entries.push_back(fmt::format(R"({{"rendererLinkId": "./Part{}", "size": {}}})", i, i + 1));
  }
  const std::string components = withEffect ? fmt::format(R"("SRPEffect": {{"cullingRendererList": [{}]}},
                                  "EffectControl": {{"delay": 0.1, "duration": 1}}, "ProjectileSingle": {{}})",
                                                          fmt::join(entries, ", "))
                                            : "";
  return fmt::format(R"({{"components": {{{}}}, "children": [{}]}})", components, fmt::join(parts, ", "));
}

/// Takes an effect from the pools and gives it back, as a spell does each time it is cast.
void Create(benchmark::State& state, bool withEffect) {
  Log::SetConsoleEnabled(false);
  {
    EntityRig rig;
    SceneObject& prefab = rig.AddTemplate(EffectTemplate(withEffect));
    const auto release = [](SceneObject* effect) {
      RGUIGameObjects::Destroy(effect);
      EntityRig::Drain();
      RGUINodeTree::OnWillRenderCanvases();
    };
    EntityRig::FillPools();
    SceneObject* first = RGUIGameObjects::Instantiate(&prefab, rig.UILayer());
    // A figure for an effect that never came to life would mean nothing.
    if (withEffect && SRPEffectCore::totalParticleSystemCount != kParts) state.SkipWithError("the effect is not awake");
    release(first);

    for (auto _ : state) {
      SceneObject* effect = RGUIGameObjects::Instantiate(&prefab, rig.UILayer());
      state.PauseTiming();
      release(effect);
      state.ResumeTiming();
    }
  }
  ObjectTable::Collect();  // The rig's pools, before the library's next run makes its own.
  Log::SetConsoleEnabled(true);
}

BENCHMARK_CAPTURE(Create, Effect, true)->Name("Effects/Create")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Create, Baseline, false)->Name("Effects/CreateBaseline")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
