/*
 * Runs the classic widgets' update each time the canvases are about to draw. PerformUpdate raises
 * the before-update event, then goes through the stages in order, rebuilds the queued graphics and
 * lets SrpGraphic update. Graphics enter through Queue and wait in a list that is swapped out
 * before it is worked on. All of it shares one registry object, whose address also serves as the
 * owner key for the callbacks added in Initialize.
 */
#include "widgets/graphics/canvas/canvas_update_registry.h"

#include <array>

#include "platform/canvas/canvas.h"
#include "platform/canvas/text/font.h"
#include "widgets/graphics/srp_graphic.h"
#include "widgets/graphics/text.h"
#include "widgets/masks/rect_mask_2d.h"
#include "widgets/mesh/mesh_pool.h"

namespace Engine {
namespace {

// Derived from the last stage, here 3 + 1 = 4. A stage added after RectMasks must be named here,
// or On would index past the array.
constexpr size_t kStageCount = static_cast<size_t>(CanvasUpdateRegistry::Stage::RectMasks) + 1;

struct Registry {
  std::array<Listeners<>, kStageCount> stages;
  Listeners<> beforeUpdate;
  Listeners<RectTransform&> layoutDirty;
  std::vector<Ref<Graphic>> queued;
  std::vector<Ref<Graphic>> rebuilding;
  bool isUseLeacyInterface = true;
  bool isUseRGUI = false;
  int forceUpdateFlag = 0;
} registry;

std::function<void(std::string_view)> beginSample;
std::function<void()> endSample;
bool isAssetBundleMode = false;

}  // namespace

void CanvasUpdateRegistry::Initialize() {
  // Each removal before an addition keeps a repeated call from registering the same callback
  // twice.
  Canvas::WillRenderCanvases().RemoveOwner(&registry);
  Canvas::WillRenderCanvases().Add(PerformUpdate, &registry);
  Font::TextureRebuilt().RemoveOwner(&registry);
  Font::TextureRebuilt().Add(Text::RebuildForFont, &registry);
  On(Stage::RectMasks).RemoveOwner(&registry);
  On(Stage::RectMasks).Add(RectMask2D::PerformAllClipping, &registry);
}

Listeners<>& CanvasUpdateRegistry::On(Stage stage) { return registry.stages[static_cast<size_t>(stage)]; }
Listeners<>& CanvasUpdateRegistry::OnBeforeUpdate() { return registry.beforeUpdate; }
Listeners<RectTransform&>& CanvasUpdateRegistry::OnLayoutDirty() { return registry.layoutDirty; }

void CanvasUpdateRegistry::SetIsUseRGUI(bool value) { registry.isUseRGUI = value; }
bool CanvasUpdateRegistry::IsUseRGUI() { return registry.isUseRGUI; }
void CanvasUpdateRegistry::SetIsUseLeacyInterface(bool value) { registry.isUseLeacyInterface = value; }

void CanvasUpdateRegistry::SetForceUpdateFlagInRGUI(bool on, ForceUpdateFlag flag) {
  const int bits = static_cast<int>(flag);
  // Each view owns one bit, so views can overlap: with 1 and 4 set the value is 5, and clearing 1
  // leaves 4, which still forces updates.
  registry.forceUpdateFlag = on ? registry.forceUpdateFlag | bits : registry.forceUpdateFlag & ~bits;
}

bool CanvasUpdateRegistry::IsUpdating() {
  return registry.isUseLeacyInterface && (!registry.isUseRGUI || registry.forceUpdateFlag > 0);
}

void CanvasUpdateRegistry::PerformUpdate() {
  registry.beforeUpdate.InvokeGuarded();
  if (!IsUpdating()) return;
  InterfaceProfilings::Begin("CanvasUpdateRegistry.PerformUpdate");
  for (const Listeners<>& stage : registry.stages) stage.InvokeGuarded();
  RebuildGraphics();
  SrpGraphic::UpdateAll();
  InterfaceProfilings::End();
}

void CanvasUpdateRegistry::Queue(Graphic& graphic) {
  // Nothing empties the queue while the widgets are frozen, so the dead are dropped before it grows.
  if (registry.queued.size() == registry.queued.capacity()) std::erase(registry.queued, nullptr);
  registry.queued.push_back(&graphic);
}

void CanvasUpdateRegistry::RebuildGraphics() {
  // A graphic that is dirtied after its turn waits for the next frame.
  std::swap(registry.queued, registry.rebuilding);
  for (const Ref<Graphic> graphic : registry.rebuilding) {
    if (!graphic) continue;
    // Cleared before the rebuild, so that a graphic dirtied by its own Rebuild no longer counts as
    // queued and can enter the other list.
    graphic->isQueued_ = false;
    Guarded([&] { graphic->Rebuild(); });
  }
  // A second pass, so that completion is told after every rebuild has had its turn. The reference
  // is tested again because a rebuild may have destroyed the graphic.
  for (const Ref<Graphic> graphic : registry.rebuilding) {
    if (graphic) Guarded([&] { graphic->GraphicUpdateComplete(); });
  }
  // Clearing keeps the capacity, which the next swap hands back to the queue.
  registry.rebuilding.clear();
}

void InterfaceProfilings::Install(std::function<void(std::string_view)> begin, std::function<void()> end) {
  beginSample = std::move(begin);
  endSample = std::move(end);
}

void InterfaceProfilings::Begin(std::string_view name) {
  if (beginSample) beginSample(name);
}

void InterfaceProfilings::End() {
  if (endSample) endSample();
}

void InterfaceStartup::Initialize(bool isLowMemDevice, bool isAssetBundle) {
  // Stored before the early return, since the mode matters on devices with enough memory too.
  isAssetBundleMode = isAssetBundle;
  if (!isLowMemDevice) return;
  SkeletonMeshPool().SetMaxCount(128);
  TextMeshPool().SetMaxCount(256);
  MeshPool().SetMaxCount(256);
}

bool InterfaceStartup::IsAssetBundle() { return isAssetBundleMode; }

}  // namespace Engine
