#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/result.h"
#include "platform/math/color.h"

namespace Engine {

class Skeleton;
class TextureAtlas;
struct SkeletonEvent;

struct BoneData {
  std::string name;
  int index = 0;
  /// Always lower than `index`; -1 for the root.
  int parent = -1;
  float length = 0;
  float x = 0, y = 0;
  /// Degrees, counter-clockwise.
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float shearX = 0, shearY = 0;
};

enum class SkeletonBlendMode : uint8_t { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color color = Color::White();
  /// Empty for none.
  std::string attachmentName;
  SkeletonBlendMode blendMode = SkeletonBlendMode::Normal;
};

enum class AttachmentType : uint8_t { Region, Mesh, Clipping };

/// What a slot shows. Region attachments are quads; mesh attachments are triangles whose vertices follow one bone or,
/// weighted, several; a clipping attachment cuts what is drawn from its slot up to and including `endSlot`.
struct SkeletonAttachment {
  AttachmentType type = AttachmentType::Region;
  std::string name;
  Color color = Color::White();

  /// Region: the quad's corners in the bone's space, bottom left, top left, top right, bottom right (x, y pairs).
  std::array<float, 8> offsets{};

  /// Mesh and clipping. Unweighted: `vertices` holds x, y for each vertex in its slot's bone's space. Weighted: `bones`
  /// holds for each vertex its bone count and then those bones' indexes, and `vertices` x, y and weight for each of
  /// them, in that bone's space.
  std::vector<int> bones;
  std::vector<float> vertices;
  int vertexCount = 0;

  /// Region and mesh: texture coordinates in the atlas page, u, v for each vertex.
  std::vector<float> uvs;
  /// Mesh: three to a triangle; a region's are fixed.
  std::vector<uint16_t> triangles;

  /// Clipping: the slot after which it ends; -1 to the end of the draw order.
  int endSlot = -1;

  bool IsWeighted() const { return !bones.empty(); }
  /// Writes the vertices in skeleton space, x, y for each.
  void ComputeWorldVertices(const Skeleton& skeleton, int slotIndex, float* out) const;
};

struct SkeletonSkin {
  struct Entry {
    int slot = 0;
    std::string name;
    const SkeletonAttachment* attachment = nullptr;
  };

  std::string name;
  std::vector<Entry> entries;

  /// Null when the skin has no such attachment for the slot.
  const SkeletonAttachment* Find(int slot, std::string_view name) const;
};

struct SkeletonEventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

/// How a value moves from one key to the next.
struct SkeletonCurve {
  enum class Kind : uint8_t { Linear, Stepped, Bezier };
  static constexpr int kSamples = 10;

  Kind kind = Kind::Linear;
  /// For a Bezier: (x, y) at the ends of the ten equal steps of its parameter, so that evaluation is a short search
  /// and one interpolation.
  std::array<float, kSamples * 2> samples{};

  /// From the curve's two inner control points, in the unit square from one key (0, 0) to the next (1, 1).
  static SkeletonCurve Bezier(float cx1, float cy1, float cx2, float cy2);
  /// The share of the way to the next key at the share `t` of the time between the keys. Inline: every animated
  /// value asks it every frame.
  float Percent(float t) const;
};

inline float SkeletonCurve::Percent(float t) const {
  t = std::clamp(t, 0.f, 1.f);
  if (kind == Kind::Linear) return t;
  if (kind == Kind::Stepped) return t >= 1 ? 1.f : 0.f;
  // The first sample at or past t; the search reads only the times, and the step before it is read once found.
  int i = 0;
  while (i < kSamples && !(samples[static_cast<size_t>(i * 2)] >= t)) ++i;
  if (i == kSamples) return 1;
  const float x = samples[static_cast<size_t>(i * 2)];
  const float y = samples[static_cast<size_t>(i * 2 + 1)];
  const float previousX = i > 0 ? samples[static_cast<size_t>(i * 2 - 2)] : 0;
  const float previousY = i > 0 ? samples[static_cast<size_t>(i * 2 - 1)] : 0;
  const float span = x - previousX;
  return span > 0 ? previousY + (y - previousY) * (t - previousX) / span : y;
}

enum class TimelineType : uint8_t { Rotate, Translate, Scale, Shear, Color, Attachment, DrawOrder, Event };

/// The keys of one property. Each key holds its time and then `stride` - 1 values, one after another in `frames`.
struct SkeletonTimeline {
  TimelineType type = TimelineType::Rotate;
  /// The bone or slot; unused by draw order and event timelines.
  int target = 0;
  int stride = 2;
  std::vector<float> frames;
  /// The curve from each key to the next.
  std::vector<SkeletonCurve> curves;
  /// Attachment timelines: the name for each key, empty to show nothing.
  std::vector<std::string> names;
  /// Draw order timelines: for each key, the slot drawn at each place, or empty for the setup order.
  std::vector<std::vector<int>> drawOrders;
  /// Event timelines: the event of each key, and the values it fires with.
  std::vector<const SkeletonEventData*> eventDatas;
  std::vector<SkeletonEventData> eventValues;

  int FrameCount() const { return static_cast<int>(frames.size()) / stride; }
  float Time(int frame) const { return frames[static_cast<size_t>(frame * stride)]; }
};

struct SkeletonAnimation {
  std::string name;
  float duration = 0;
  std::vector<SkeletonTimeline> timelines;

  /// Poses the skeleton at `time`, whose bones and slots must stand in their setup pose or in what earlier calls left:
  /// each value moves by alpha times its distance from the setup value, so that animations mixed with alphas adding up
  /// to 1 blend. Attachments and draw order follow only with alpha 0.5 or more. Events between `lastTime` (excluded)
  /// and `time` (included) are added to `events` when it is not null.
  void Apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<SkeletonEvent>* events,
             float alpha) const;
};

/// Everything that is shared by the skeletons of one kind. Made once, read only after.
class SkeletonData {
 public:
  /// From the JSON form, with the texture coordinates of the atlas's regions. Every length is multiplied by `scale`.
  static Result<std::shared_ptr<const SkeletonData>> Read(std::string_view json, const TextureAtlas& atlas,
                                                          float scale = 1);

  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<SkeletonSkin> skins;
  std::vector<SkeletonEventData> events;
  std::vector<SkeletonAnimation> animations;
  std::vector<std::unique_ptr<SkeletonAttachment>> attachments;
  /// Null when it has none.
  const SkeletonSkin* defaultSkin = nullptr;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const SkeletonSkin* FindSkin(std::string_view name) const;
  const SkeletonAnimation* FindAnimation(std::string_view name) const;
};

}  // namespace Engine
