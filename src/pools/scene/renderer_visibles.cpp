/*
 * Hides a renderer while its mask holds the bit of at least one reason, and shows it again once
 * the mask is 0. Tagged renderers build on this: switching a whole category goes through
 * SetForceRenderingOff with the reason PowerTesting, so it leaves the bits of other reasons alone.
 * The masks, the tags and the hidden categories are static tables, whose entries stay until they
 * are removed or the game stops.
 */
#include "pools/scene/renderer_visibles.h"

#include <set>
#include <unordered_map>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Reason = RendererVisibles::RenderingReason;

constexpr size_t kExpectedMaxCount = 10000;

std::unordered_map<Ref<Renderer>, int32_t> masks;
bool isWarmingLog = true;

std::unordered_map<Ref<Renderer>, Renderers::RendererTag> tags;
std::set<Renderers::RendererTag> powerTestingTagSet;

constexpr int32_t BitOf(Reason reason) { return 1 << static_cast<int32_t>(reason); }

}  // namespace

void RendererVisibles::SetForceRenderingOff(Renderer* renderer, bool isForceRendererOff, Reason reason) {
  if (!renderer || renderer->IsDestroyed()) return;
  int32_t& mask = masks[renderer];
  // Culling is 1 and Anim is 2, so hiding for both gives 2 | 4 = 6; taking Culling back leaves 4,
  // and the renderer stays hidden until Anim goes too.
  mask = isForceRendererOff ? mask | BitOf(reason) : mask & ~BitOf(reason);
  renderer->forceRenderingOff = mask != 0;
  if (masks.size() > kExpectedMaxCount && std::exchange(isWarmingLog, false)) {
    Log::Error("[RendererVisibles] SetForceRenderingOff, 数量超过预期值10000，可能已经泄漏！{}", masks.size());
  }
}

int32_t RendererVisibles::GetForceRenderingOffReason(Ref<Renderer> renderer) {
  const auto found = masks.find(renderer);
  return found == masks.end() ? BitOf(Reason::None) : found->second;
}

void RendererVisibles::UnRegister(Ref<Renderer> renderer) { masks.erase(renderer); }

void RendererVisibles::OnGameStop() {
  masks.clear();
  isWarmingLog = true;
}

void Renderers::Add(Renderer* renderer, RendererTag rendererTag) {
  if (!renderer || renderer->IsDestroyed()) return;
  tags.try_emplace(renderer, rendererTag);
  // A renderer that comes in while this category is hidden must be hidden at once, as the loop in
  // SetForceRenderingOffInPowerTesting has already run.
  if (powerTestingTagSet.contains(rendererTag)) {
    RendererVisibles::SetForceRenderingOff(renderer, true, Reason::PowerTesting);
  }
}

void Renderers::Remove(Ref<Renderer> renderer) { tags.erase(renderer); }

void Renderers::SetForceRenderingOffInPowerTesting(RendererTag rendererTag, bool isForceRendererOff) {
  if (isForceRendererOff) {
    powerTestingTagSet.insert(rendererTag);
  } else {
    powerTestingTagSet.erase(rendererTag);
  }
  for (const auto& [renderer, tag] : tags) {
    if (tag != rendererTag) continue;
    RendererVisibles::SetForceRenderingOff(renderer.Get(), isForceRendererOff, Reason::PowerTesting);
  }
}

void Renderers::OnGameStop() {
  tags.clear();
  powerTestingTagSet.clear();
}

}  // namespace Quorvel
