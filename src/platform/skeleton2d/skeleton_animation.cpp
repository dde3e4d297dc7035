/*
 * Samples an animation's timelines at one moment and lays the result over a skeleton's local pose.
 * Bone and colour keys are added as differences from the setup pose, scaled by alpha, so the
 * animations of a mix and of several tracks add up; this relies on the caller having reset the
 * skeleton first. Attachments and draw order cannot be blended and switch at half weight. Events
 * are gathered from the span of time since the last apply. Keys are found by number, and that
 * number also indexes the curves, names, draw orders and event values.
 */
#include <algorithm>
#include <cmath>

#include "platform/skeleton2d/skeleton.h"

namespace Engine {
namespace {

/// The last of the `count` keys, `stride` floats apart, at or before `time`; -1 before the first. Inlined, so that
/// a stride known where it is called makes the scan's steps constant.
[[gnu::always_inline]] inline int FrameAt(const float* frames, int count, int stride, float time) {
  // Most timelines have a handful of keys, where a scan beats a search.
  if (count <= 8) {
    // With keys at 0, 1 and 2 and the time 1.5, the scan accepts keys 0 and 1 and stops. Of
    // several keys at the same time the last one wins.
    int frame = -1;
    while (frame + 1 < count && frames[(frame + 1) * stride] <= time) ++frame;
    return frame;
  }
  // Keys before low are at or before the time and keys from high on are after it. They meet at the
  // number of keys passed, so one less is the wanted key, or -1 if none was.
  int low = 0;
  int high = count;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (frames[middle * stride] <= time) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low - 1;
}

int FrameAt(const SkeletonTimeline& timeline, float time) {
  return FrameAt(timeline.frames.data(), timeline.FrameCount(), timeline.stride, time);
}

/// The timeline's `Values` values at `time` into `out`. False before the first key.
template <int Values>
bool ValuesAt(const SkeletonTimeline& timeline, float time, float* out) {
  // Each key is its time and its values, so the count needs no division by a stride read from memory.
  constexpr int kStride = Values + 1;
  const auto count = static_cast<int>(timeline.frames.size() / kStride);
  const int frame = FrameAt(timeline.frames.data(), count, kStride, time);
  if (frame < 0) return false;
  const float* key = &timeline.frames[static_cast<size_t>(frame * kStride)];
  // The last key has nothing to move towards, so its values hold from then on.
  if (frame + 1 >= count) {
    for (int i = 0; i < Values; ++i) out[i] = key[1 + i];
    return true;
  }
  const float* next = key + Values + 1;
  const float span = next[0] - key[0];
  // From a key at 1 to a key at 3, the time 1.5 is 0.25 of the way; the curve bends that share. If
  // it stays 0.25, values 10 and 30 give 15.
  const float percent = span > 0 ? timeline.curves[static_cast<size_t>(frame)].Percent((time - key[0]) / span) : 0;
  for (int i = 0; i < Values; ++i) out[i] = key[1 + i] + (next[1 + i] - key[1 + i]) * percent;
  return true;
}

void ApplyDrawOrder(Skeleton& skeleton, const std::vector<int>& order) {
  std::vector<int>& drawOrder = skeleton.DrawOrder();
  // The reader stores an empty list for the setup order; any other list holds each slot once and
  // so fits the draw order exactly.
  if (order.empty()) {
    for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
  } else {
    std::copy(order.begin(), order.end(), drawOrder.begin());
  }
}

void FireEvents(const SkeletonTimeline& timeline, float from, float to, std::vector<SkeletonEvent>& events) {
  for (int frame = 0; frame < timeline.FrameCount(); ++frame) {
    const float time = timeline.Time(frame);
    // The start is excluded because the last apply already fired it. A start of -1 lets a key at
    // time 0 through.
    if (time <= from || time > to) continue;
    const SkeletonEventData& values = timeline.eventValues[static_cast<size_t>(frame)];
    // The text is a view into the animation's data, so an event must not outlive that data.
    events.push_back({timeline.eventDatas[static_cast<size_t>(frame)], time, values.intValue, values.floatValue,
                      values.stringValue});
  }
}

}  // namespace

void SkeletonAnimation::Apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                              std::vector<SkeletonEvent>* events, float alpha) const {
  const bool wraps = loop && duration > 0;
  const float wrapped = wraps ? std::fmod(time, duration) : time;
  // In a mix the two weights add up to 1, so the old animation keeps its attachments until the
  // halfway point. At exactly 0.5 both pass and the new one, applied later, wins.
  const bool isDiscrete = alpha >= 0.5f;
  std::vector<SkeletonBone>& bones = skeleton.Bones();
  std::vector<SkeletonSlot>& slots = skeleton.Slots();
  float v[4];
  for (const SkeletonTimeline& timeline : timelines) {
    switch (timeline.type) {
      case TimelineType::Rotate:
        if (ValuesAt<1>(timeline, wrapped, v)) bones[static_cast<size_t>(timeline.target)].rotation += v[0] * alpha;
        break;
      case TimelineType::Translate:
        if (ValuesAt<2>(timeline, wrapped, v)) {
          SkeletonBone& bone = bones[static_cast<size_t>(timeline.target)];
          bone.x += v[0] * alpha;
          bone.y += v[1] * alpha;
        }
        break;
      case TimelineType::Scale:
        if (ValuesAt<2>(timeline, wrapped, v)) {
          SkeletonBone& bone = bones[static_cast<size_t>(timeline.target)];
          // Keys multiply the setup scale. A setup of 2 and a key of 1.5 aim at 3, so half weight
          // adds 0.5.
          bone.scaleX += (bone.data->scaleX * v[0] - bone.data->scaleX) * alpha;
          bone.scaleY += (bone.data->scaleY * v[1] - bone.data->scaleY) * alpha;
        }
        break;
      case TimelineType::Shear:
        if (ValuesAt<2>(timeline, wrapped, v)) {
          SkeletonBone& bone = bones[static_cast<size_t>(timeline.target)];
          bone.shearX += v[0] * alpha;
          bone.shearY += v[1] * alpha;
        }
        break;
      case TimelineType::Color:
        if (ValuesAt<4>(timeline, wrapped, v)) {
          SkeletonSlot& slot = slots[static_cast<size_t>(timeline.target)];
          const Color& setup = slot.data->color;
          // Colour keys hold full colours, not offsets, so the setup colour is taken off before
          // the rest is added.
          slot.color.r += (v[0] - setup.r) * alpha;
          slot.color.g += (v[1] - setup.g) * alpha;
          slot.color.b += (v[2] - setup.b) * alpha;
          slot.color.a += (v[3] - setup.a) * alpha;
        }
        break;
      case TimelineType::Attachment:
        if (isDiscrete) {
          const int frame = FrameAt(timeline, wrapped);
          if (frame < 0) break;
          const std::string& name = timeline.names[static_cast<size_t>(frame)];
          // An empty name hides the slot. Other names are looked up on each apply, so a change of
          // skin shows at once.
          slots[static_cast<size_t>(timeline.target)].attachment =
              name.empty() ? nullptr : skeleton.FindAttachment(timeline.target, name);
        }
        break;
      case TimelineType::DrawOrder:
        if (isDiscrete) {
          const int frame = FrameAt(timeline, wrapped);
          if (frame >= 0) ApplyDrawOrder(skeleton, timeline.drawOrders[static_cast<size_t>(frame)]);
        }
        break;
      case TimelineType::Event: {
        if (!events) break;
        // Only events need where the last apply stood, so only they pay for it.
        float wrappedLast = lastTime;
        bool wrappedAround = false;
        // A lastTime of -1 means that nothing was applied yet and must stay as it is for a key at
        // 0 to fire.
        if (wraps && lastTime >= 0) {
          wrappedLast = std::fmod(lastTime, duration);
          wrappedAround = std::floor(lastTime / duration) < std::floor(time / duration);
        }
        if (wrappedAround) {
          // With a duration of 2, going from 1.5 to 2.25 fires the keys after 1.5 up to 2, then
          // those from 0 to 0.25.
          FireEvents(timeline, wrappedLast, duration, *events);
          FireEvents(timeline, -1, wrapped, *events);
        } else {
          FireEvents(timeline, wrappedLast, wrapped, *events);
        }
        break;
      }
    }
  }
}

}  // namespace Engine
