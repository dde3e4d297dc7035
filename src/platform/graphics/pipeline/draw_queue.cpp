/*
 * Turns the culled surfaces and the batch groups into one list of small items whose plain
 * comparison is the drawing order. Sort filters both, packs layer, order and queue into one number
 * and distance or material into a second, then sorts. The third number, the index, leads the
 * caller back to the surface or group. SortOverlay fills the same list from the overlay groups
 * alone.
 */
#include "platform/graphics/pipeline/draw_queue.h"

#include <algorithm>
#include <bit>

#include "platform/graphics/scene/batch_group.h"
#include "platform/graphics/scene/renderer.h"

namespace Engine {
namespace {

/// The bits of a float, arranged so that they compare as the number does.
uint32_t OrderedBits(float value) {
  // A set sign bit puts positive numbers above negative ones, whose inverted bits make the larger
  // magnitude the smaller key: -2, -1 and 1 give 0x3FFFFFFF, 0x407FFFFF and 0xBF800000.
  constexpr uint32_t kSign = 1u << 31;
  const auto bits = std::bit_cast<uint32_t>(value);
  return bits & kSign ? ~bits : bits | kSign;
}

/// Makes the sort keys that a set of criteria asks for.
class KeyMaker {
 public:
  explicit KeyMaker(const DrawingSettings& drawing) : drawing_(drawing) {}

  DrawQueue::Item Make(uint32_t sortingKey, int queue, Vector3 position, const Material* material, size_t index) const {
    // The queue fills the low 16 bits, so it must not be negative or it would run into the sorting
    // key above it.
    const uint64_t order = (Has(SortingCriteria::SortingLayer) ? uint64_t{sortingKey} << 16 : 0) |
                           (Has(SortingCriteria::RenderQueue) ? queue : 0);
    return {order, DepthKey(position, material), static_cast<uint32_t>(index)};
  }

 private:
  bool Has(SortingCriteria criterion) const {
    return (static_cast<int>(drawing_.sorting) & static_cast<int>(criterion)) != 0;
  }

  uint32_t DepthKey(Vector3 position, const Material* material) const {
    // The top byte of a float holds its sign and most of its exponent: steps that grow with the distance.
    constexpr uint32_t kCoarseDistance = 0xFF000000;
    const Vector3 offset = position - drawing_.eye;
    const uint32_t distance = OrderedBits(drawing_.viewAxis ? Dot(offset, *drawing_.viewAxis) : SquaredLength(offset));
    // Distance takes all 32 bits here, so OptimizeStateChanges adds nothing to a back-to-front
    // order.
    if (Has(SortingCriteria::BackToFront)) return ~distance;

    // For squared lengths a step spans a factor of four: distances 10 and 11 (100 and 121) share
    // the step from 32 to 128, while 12 (144) falls in the next.
    uint32_t key = Has(SortingCriteria::QuantizedFrontToBack) ? distance & kCoarseDistance : 0;
    if (material && Has(SortingCriteria::OptimizeStateChanges)) {
      key |= (material->UsableShader().GetHandle().index & 0xFF) << 16 | (material->GetHandle().index & 0xFFFF);
    }
    return key;
  }

  const DrawingSettings& drawing_;
};

bool Passes(const FilteringSettings& filter, int queue, int layer, uint32_t renderingLayerMask) {
  return filter.queues.Contains(queue) && (static_cast<uint32_t>(filter.layerMask) >> layer & 1) != 0 &&
         (filter.renderingLayerMask & renderingLayerMask) != 0;
}

}  // namespace

void DrawingSettings::SortFor(const Camera& camera) {
  const Matrix4x4 cameraToWorld = Inverse(camera.WorldToCameraMatrix());
  eye = cameraToWorld.Position();
  viewAxis = camera.orthographic ? std::optional(cameraToWorld.MultiplyVector(Vector3::Back())) : std::nullopt;
}

std::span<const DrawQueue::Item> DrawQueue::Sort(const CullingResults& culled, const DrawingSettings& drawing,
                                                 const FilteringSettings& filter) {
  const KeyMaker keys(drawing);
  items_.clear();
  size_t index = 0;
  for (const VisibleSurface& surface : culled.Surfaces()) {
    if (Passes(filter, surface.queue, surface.layer, surface.renderingLayerMask)) {
      Vector3 position = surface.bounds.center;
      if (const float fudge = surface.sortingFudge; fudge != 0) {
        // A positive fudge counts as farther away: a center 10 from the eye with a fudge of 5
        // sorts as if at 15.
        const Vector3 away = drawing.viewAxis ? *drawing.viewAxis : Normalized(position - drawing.eye);
        position += away * fudge;
      }
      items_.push_back(keys.Make(surface.sortingKey, surface.queue, position, surface.material, index));
    }
    // Rejected surfaces count too, since the index is a place in Surfaces(), not in the filtered
    // list.
    ++index;
  }
  for (const BatchGroup* group : BatchGroup::All()) {
    if (culled.Sees(*group) && Passes(filter, RenderQueue::Transparent, group->layer, 1)) {
      const uint32_t sortingKey = SortingKey(group->sortingLayer, group->sortingOrder);
      items_.push_back(keys.Make(sortingKey, RenderQueue::Transparent, group->localToWorld.Position(), nullptr, index));
    }
    ++index;
  }
  // No two items share an index, so ties in order and depth always come out the same way.
  std::ranges::sort(items_);
  return items_;
}

std::span<const DrawQueue::Item> DrawQueue::SortOverlay() {
  items_.clear();
  uint32_t index = 0;
  for (const BatchGroup* group : BatchGroup::All()) {
    if (group->placement == BatchGroup::Placement::Overlay)
      items_.push_back({SortingKey(group->sortingLayer, group->sortingOrder), 0, index});
    ++index;
  }
  std::ranges::sort(items_);
  return items_;
}

}  // namespace Engine
