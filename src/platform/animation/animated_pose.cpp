#include "platform/animation/animated_pose.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <type_traits>
#include <unordered_map>

#include "platform/animation/prefetch_list.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/math/float4.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"

namespace Engine {
namespace {

enum class Group : uint8_t { Position, Rotation, Euler, Scale, Float };
constexpr int kWidth[] = {3, 4, 3, 3, 1};

struct Property {
  Group group;
  int component;
};

std::optional<Property> ParseTransformProperty(std::string_view property) {
  static constexpr std::pair<std::string_view, Group> kPrefixes[] = {{"localPosition.", Group::Position},
                                                                     {"localRotation.", Group::Rotation},
                                                                     {"localEulerAngles.", Group::Euler},
                                                                     {"localEulerAnglesRaw.", Group::Euler},
                                                                     {"localScale.", Group::Scale}};
  for (const auto& [prefix, group] : kPrefixes) {
    if (!property.starts_with(prefix) || property.size() != prefix.size() + 1) continue;
    const char axis = property.back();
    const int component = axis == 'w' ? 3 : axis - 'x';
    if (component >= 0 && component < kWidth[static_cast<int>(group)]) return Property{group, component};
  }
  return std::nullopt;
}

/// One copy of each value that several poses hold alike, kept while any of them holds it. `key` is a hash of the
/// value, `same` tells equal values apart from those that only share it.
template <class T, class Same>
std::shared_ptr<const T> Intern(T value, uint64_t key, Same same) {
  using Entry = std::pair<const T*, std::weak_ptr<const T>>;
  static auto* const shared = new std::unordered_multimap<uint64_t, Entry>();  // Outlives the last pose.
  for (auto [at, end] = shared->equal_range(key); at != end; ++at) {
    if (std::shared_ptr<const T> held = at->second.second.lock(); held && same(*held, value)) return held;
  }
  std::shared_ptr<const T> made(new T(std::move(value)), [key](const T* gone) {
    for (auto [at, end] = shared->equal_range(key); at != end; ++at) {
      if (at->second.first != gone) continue;
      shared->erase(at);
      break;
    }
    delete gone;
  });
  shared->emplace(key, Entry{made.get(), made});
  return made;
}

/// The piece of keys `times` that `time` lies in, looked for first where `cursor` was left, and how far into it; -1
/// for a time outside the keys.
void FindPiece(const std::vector<float>& times, float time, uint32_t& cursor, int32_t& piece, float& share) {
  const size_t count = times.size();
  if (count < 2 || !(time >= times.front()) || !(time < times.back())) {
    piece = -1;
    share = 0;
    return;
  }
  // Time mostly moves on a little between frames: the same piece, or the next.
  uint32_t at = cursor + 1 < count ? cursor : 0;
  if (!(time >= times[at] && time < times[at + 1])) {
    if (at + 2 < count && time >= times[at + 1] && time < times[at + 2]) {
      ++at;
    } else {
      at = static_cast<uint32_t>(std::upper_bound(times.begin(), times.end() - 1, time) - times.begin() - 1);
      // Several keys at one time: the last piece that starts there is the one that lasts.
      while (!(time < times[at + 1])) ++at;
    }
    cursor = at;
  }
  piece = static_cast<int32_t>(at);
  share = (time - times[at]) / (times[at + 1] - times[at]);
}

/// Every curve of `clip` at `time` into `values`, one for each curve, finding each cursor's piece into `pieceOf` and
/// `shareOf`. Curves keyed at the same times end their searches at the same piece: it is looked for once for all of
/// them.
void EvaluateCurves(const AnimationClip& clip, float time, uint32_t* cursors, std::vector<int32_t>& pieceOf,
                    std::vector<float>& shareOf, float* values) {
  const uint32_t cursorCount = clip.CursorCount();
  pieceOf.resize(cursorCount);
  shareOf.resize(cursorCount);
  for (uint32_t i = 0; i < cursorCount; ++i) {
    FindPiece(clip.CursorTimes(i), time, cursors[i], pieceOf[i], shareOf[i]);
  }
  const size_t count = clip.Curves().size();
  const CurvePieces::Polynomial* polynomials = clip.Polynomials().data();
  const int32_t* firsts = clip.FirstPolynomials().data();
  if (cursorCount == 1 && pieceOf[0] >= 0 && clip.IsAllPlain()) {
    // All keyed alike, with no weighted tangents, and the time within the keys: the common case, one run of memory.
    const CurvePieces::Polynomial* q = polynomials + static_cast<size_t>(pieceOf[0]) * count;
    const float t = shareOf[0];
    size_t i = 0;
    // Four curves at a time: their polynomials turned from one to a register into one coefficient to a register.
    for (; i + 4 <= count; i += 4) {
      const Float4 a = Load4(&q[i].c3), b = Load4(&q[i + 1].c3), c = Load4(&q[i + 2].c3), d = Load4(&q[i + 3].c3);
      const Float4 highAB = __builtin_shuffle(a, b, Int4{0, 4, 1, 5}),
                   highCD = __builtin_shuffle(c, d, Int4{0, 4, 1, 5});
      const Float4 lowAB = __builtin_shuffle(a, b, Int4{2, 6, 3, 7}), lowCD = __builtin_shuffle(c, d, Int4{2, 6, 3, 7});
      const Float4 c3 = __builtin_shuffle(highAB, highCD, Int4{0, 1, 4, 5});
      const Float4 c2 = __builtin_shuffle(highAB, highCD, Int4{2, 3, 6, 7});
      const Float4 c1 = __builtin_shuffle(lowAB, lowCD, Int4{0, 1, 4, 5});
      const Float4 c0 = __builtin_shuffle(lowAB, lowCD, Int4{2, 3, 6, 7});
      Store4(values + i, ((c3 * t + c2) * t + c1) * t + c0);
    }
    for (; i < count; ++i) values[i] = ((q[i].c3 * t + q[i].c2) * t + q[i].c1) * t + q[i].c0;
    return;
  }
  const uint32_t* slots = clip.CursorSlots().data();
  const CurvePieces* pieces = clip.Pieces().data();
  const std::vector<ClipCurve>& curves = clip.Curves();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t slot = slots[i];
    const int32_t at = pieceOf[slot];
    if (at >= 0 && firsts[i] >= 0) {
      const CurvePieces::Polynomial& q = polynomials[firsts[i] + static_cast<size_t>(at) * clip.CursorStride(slot)];
      const float t = shareOf[slot];
      values[i] = ((q.c3 * t + q.c2) * t + q.c1) * t + q.c0;
      continue;
    }
    // Outside the keys, or tangents that no polynomial gives: the curve answers, from the piece found above.
    uint32_t cursor = cursors[slot];
    values[i] = pieces[i].Evaluate(curves[i].curve, time, cursor);
  }
}

struct Hash {
  uint64_t key = 1469598103934665603u;
  void Mix(uint64_t value) { key = (key ^ value) * 1099511628211u; }
};

}  // namespace

struct AnimatedPose::Impl : ObjectHeap::Placed {
  /// Where a transform's numbers lie among the channels: the first of its position, rotation, Euler angles and
  /// scale, -1 for what no clip moves.
  struct Target {
    int32_t base[4] = {-1, -1, -1, -1};
    friend bool operator==(const Target&, const Target&) = default;
  };
  struct FloatChannel {
    std::string path;
    std::string property;
    int32_t channel;
  };
  struct PlainCurve {
    int32_t curve;
    int32_t channel;
    friend bool operator==(const PlainCurve&, const PlainCurve&) = default;
  };
  struct RotationCurves {
    int32_t channel;
    int32_t curves[4];  ///< -1 where the clip leaves a component at rest.
    friend bool operator==(const RotationCurves&, const RotationCurves&) = default;
  };
  /// Which channel each of a clip's curves drives. Poses that bind a clip alike share one copy.
  struct Tables {
    std::vector<PlainCurve> plain;
    std::vector<RotationCurves> rotations;
    /// Each curve's value at the start, which additive layers count from.
    std::vector<float> reference;
    /// Whether every curve drives the channel of its own number, as the first clip bound to a pose mostly does.
    bool isInPlace = false;
    friend bool operator==(const Tables&, const Tables&) = default;
  };
  struct Binding {
    Ref<AnimationClip> clip;
    const AnimationClip* address;
    uint32_t version;
    std::shared_ptr<const Tables> tables;
    /// The piece that each group of curves keyed alike was in at the last sample, where the next one looks first.
    std::vector<uint32_t> cursors;
  };
  /// What a frame of a pose is worked out in, from its first layer to Apply.
  struct Work {
    std::vector<float> result;
    std::vector<float> layer;
    std::vector<uint8_t> mask;        ///< Channels that the present layer moves.
    std::vector<uint8_t> resultMask;  ///< Channels that some layer moved this frame.
    /// For each cursor of the clip being sampled, the piece that its curves are in and how far into it, or -1 for a
    /// time outside their keys.
    std::vector<int32_t> pieceOf;
    std::vector<float> shareOf;
    std::vector<float> values;  ///< Each curve of the clip being sampled, at the time sampled.

    void Resize(size_t count) {
      result.resize(count);
      layer.resize(count);
      mask.resize(count);
      resultMask.resize(count);
    }
  };
  /// Poses work out their frames one after another, so that one Work serves them all and stays in the cache, where
  /// one for each pose would come from memory again every frame. A pose that starts its frame while another's is still
  /// open leaves that one the shared work's contents to finish in, and takes its place.
  struct SharedWork {
    Work work;
    Impl* owner = nullptr;
  };
  static SharedWork& Shared() {
    static auto* const shared = new SharedWork();  // Outlives the last pose.
    return *shared;
  }

  explicit Impl(Transform& rootTransform) : root(&rootTransform) {}
  ~Impl() {
    if (Shared().owner == this) Shared().owner = nullptr;
  }

  void BeginWork() {
    SharedWork& shared = Shared();
    if (shared.owner && shared.owner != this) {
      std::swap(shared.owner->own, shared.work);
      shared.owner->work = &shared.owner->own;
    }
    shared.owner = this;
    work = &shared.work;
    work->Resize(values.size());
  }
  void EndWork() {
    if (Shared().owner == this) Shared().owner = nullptr;
    work = nullptr;
  }

  int32_t ChannelOf(Transform& transform, Group group) {
    const auto [place, isNew] = targetOf.try_emplace(transform.GetHandle().Key(), transforms.size());
    if (isNew) {
      transforms.push_back(&transform);
      bases.emplace_back();
      isResolved = false;
    }
    int32_t& base = bases[place->second].base[static_cast<int>(group)];
    if (base >= 0) return base;
    base = static_cast<int32_t>(values.size());
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();
    const Vector3 euler = transform.LocalEulerAngles();
    const Vector3 scale = transform.LocalScale();
    switch (group) {
      case Group::Position: values.insert(values.end(), {position.x, position.y, position.z}); break;
      case Group::Rotation: values.insert(values.end(), {rotation.x, rotation.y, rotation.z, rotation.w}); break;
      case Group::Euler: values.insert(values.end(), {euler.x, euler.y, euler.z}); break;
      case Group::Scale: values.insert(values.end(), {scale.x, scale.y, scale.z}); break;
      case Group::Float: break;
    }
    return base;
  }

  int32_t FloatChannelOf(const ClipCurve& curve) {
    for (const FloatChannel& each : floats) {
      if (each.path == curve.path && each.property == curve.property) return each.channel;
    }
    const auto channel = static_cast<int32_t>(values.size());
    floats.push_back({curve.path, curve.property, channel});
    values.push_back(curve.curve.Evaluate(0));
    return channel;
  }

  void Fill(Binding& binding) {
    const AnimationClip& clip = *binding.clip;
    binding.cursors.assign(clip.CursorCount(), 0);
    binding.version = clip.Version();
    Tables tables;
    std::map<int32_t, size_t> rotationOf;
    const std::vector<ClipCurve>& curves = clip.Curves();
    for (size_t i = 0; i < curves.size(); ++i) {
      const ClipCurve& curve = curves[i];
      tables.reference.push_back(curve.curve.Evaluate(0));
      const std::optional<Property> property = ParseTransformProperty(curve.property);
      if (!property) {
        tables.plain.push_back({static_cast<int32_t>(i), FloatChannelOf(curve)});
        continue;
      }
      Transform* transform = root->Find(curve.path);
      if (!transform) continue;
      const int32_t base = ChannelOf(*transform, property->group);
      if (property->group != Group::Rotation) {
        tables.plain.push_back({static_cast<int32_t>(i), base + property->component});
        continue;
      }
      const auto [place, isNew] = rotationOf.try_emplace(base, tables.rotations.size());
      if (isNew) tables.rotations.push_back({base, {-1, -1, -1, -1}});
      tables.rotations[place->second].curves[property->component] = static_cast<int32_t>(i);
    }
    tables.isInPlace = tables.plain.size() + 4 * tables.rotations.size() == curves.size();
    for (const PlainCurve& each : tables.plain) tables.isInPlace = tables.isInPlace && each.curve == each.channel;
    for (const RotationCurves& each : tables.rotations) {
      for (int i = 0; i < 4; ++i) tables.isInPlace = tables.isInPlace && each.curves[i] == each.channel + i;
    }
    binding.tables = Share(std::move(tables));
    rest = ShareRest(values);
    targets = ShareTargets(bases);
    if (work) work->Resize(values.size());
  }

  // A crowd of one kind of actor binds each clip alike, from one rest pose. Shared, the tables and the rest pose are
  // one copy that stays in the cache over a frame of the whole crowd, where a copy for each actor would come from
  // memory again every frame.
  static std::shared_ptr<const Tables> Share(Tables tables) {
    Hash hash;
    for (const PlainCurve& each : tables.plain) hash.Mix(uint64_t(uint32_t(each.curve)) << 32 | uint32_t(each.channel));
    for (const RotationCurves& each : tables.rotations) {
      hash.Mix(uint32_t(each.channel));
      for (const int32_t curve : each.curves) hash.Mix(uint32_t(curve));
    }
    hash.Mix(tables.reference.size());
    return Intern(std::move(tables), hash.key, std::equal_to<Tables>());
  }
  static std::shared_ptr<const std::vector<Target>> ShareTargets(const std::vector<Target>& bases) {
    Hash hash;
    for (const Target& each : bases) {
      for (const int32_t base : each.base) hash.Mix(uint32_t(base));
    }
    hash.Mix(bases.size());
    return Intern(bases, hash.key, std::equal_to<std::vector<Target>>());
  }
  // Alike to the bit: a zero's sign or a value that is not a number is the rest pose's as well.
  static std::shared_ptr<const std::vector<float>> ShareRest(const std::vector<float>& values) {
    Hash hash;
    for (const float value : values) hash.Mix(std::bit_cast<uint32_t>(value));
    hash.Mix(values.size());
    const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
      return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
    };
    return Intern(values, hash.key, same);
  }

  /// The transforms to write, as pointers: resolving 40 handles an actor every frame reads a line of the object table
  /// for each, from all over memory in a large crowd. They stay good while nothing below the root is destroyed or
  /// moved elsewhere, which its structure version tells, and while no object took a new life.
  const std::vector<Transform*>& Resolved() {
    const uint32_t structure = root->StructureVersion();
    const uint64_t recycled = Object::RecycleEpoch();
    if (isResolved && structure == resolvedStructure && recycled == resolvedRecycle) return resolved;
    // With the hierarchy as it was, only the handles need resolving again.
    const bool isMoved = !isResolved || structure != resolvedStructure;
    resolved.resize(transforms.size());
    // One that was moved out from under the root could be destroyed unseen: then they are resolved every frame.
    bool isInside = true;
    for (size_t i = 0; i < transforms.size(); ++i) {
      Transform* transform = resolved[i] = transforms[i].Get();
      if (isMoved) isInside = isInside && (!transform || transform->IsChildOf(*root));
    }
    isResolved = isInside;
    resolvedStructure = structure;
    resolvedRecycle = recycled;
    return resolved;
  }

  Transform* root;
  std::vector<Ref<Transform>> transforms;  ///< The transforms that clips move, in the order of their targets.
  std::vector<Transform*> resolved;        ///< The same, while isResolved.
  bool isResolved = false;
  uint32_t resolvedStructure = 0;
  uint64_t resolvedRecycle = 0;
  std::vector<Target> bases;  ///< The targets as they are being bound.
  std::shared_ptr<const std::vector<Target>> targets = ShareTargets({});
  std::unordered_map<uint64_t, size_t> targetOf;
  std::vector<FloatChannel> floats;
  std::vector<Binding> bindings;
  std::vector<Ref<Renderer>> renderers;

  std::vector<float> values;  ///< The rest pose as it is being bound.
  std::shared_ptr<const std::vector<float>> rest = ShareRest({});
  Work* work = nullptr;        ///< From the first layer of a frame to Apply.
  Work own;                    ///< Where the frame goes on when another pose took the shared work.
  std::vector<float> applied;  ///< The float channels as last written.
  bool isAdditive = false;
  bool isDirect = false;
  bool isFresh = false;  ///< No clip sampled yet in the present layer: what it blends from is its start.
  bool hasBegun = false;
};

AnimatedPose::AnimatedPose(Transform& root) : impl_(std::make_unique<Impl>(root)) { Rebind(); }
AnimatedPose::~AnimatedPose() = default;

void AnimatedPose::Rebind() {
  Transform* root = impl_->root;
  impl_ = std::make_unique<Impl>(*root);
  for (Renderer* renderer : root->GetObject().GetComponentsInChildren<Renderer>(true)) {
    impl_->renderers.push_back(renderer);
  }
}

int AnimatedPose::Bind(AnimationClip& clip) {
  std::vector<Impl::Binding>& bindings = impl_->bindings;
  for (size_t i = 0; i < bindings.size(); ++i) {
    Impl::Binding& binding = bindings[i];
    if (binding.address != &clip || binding.clip != &clip) continue;
    if (binding.version != clip.Version()) impl_->Fill(binding);
    return static_cast<int>(i);
  }
  bindings.push_back({&clip, &clip, 0, {}, {}});
  impl_->Fill(bindings.back());
  return static_cast<int>(bindings.size() - 1);
}

void AnimatedPose::BeginLayer(bool additive) {
  Impl& p = *impl_;
  if (!p.hasBegun) {
    // Asked for here, the transforms come from memory while the layers are sampled, and are in the cache when Apply
    // writes them: the one line of each that a move touches.
    for (const Transform* transform : p.Resolved()) {
      if (transform) __builtin_prefetch(&transform->LocalPosition(), 1);
    }
    p.BeginWork();
    if (!p.rest->empty()) std::memcpy(p.work->result.data(), p.rest->data(), p.rest->size() * sizeof(float));
    std::ranges::fill(p.work->resultMask, 0);
    p.hasBegun = true;
  }
  Impl::Work& w = *p.work;
  p.isAdditive = additive;
  // The first layer over the rest pose is sampled straight into the result: nothing lies below it to blend with.
  p.isDirect = !additive && (w.resultMask.empty() || !std::memchr(w.resultMask.data(), 1, w.resultMask.size()));
  if (!p.isDirect) std::ranges::fill(w.mask, 0);
  p.isFresh = true;
}

void AnimatedPose::Sample(int clip, float seconds, float weight) {
  Impl& p = *impl_;
  Impl::Binding& binding = p.bindings[clip];
  const AnimationClip* source = binding.clip.Get();
  if (!source || weight <= 0) return;
  if (binding.version != source->Version()) p.Fill(binding);
  if (!p.hasBegun) return;  // Outside a layer there is nothing to blend into.
  Impl::Work& w = *p.work;
  const float time = ClipTime(*source, seconds);
  float* layer = p.isDirect ? w.result.data() : w.layer.data();
  uint8_t* mask = p.isDirect ? w.resultMask.data() : w.mask.data();
  const Impl::Tables& tables = *binding.tables;
  const float* restPose = p.rest->data();
  const bool isWhole = weight == 1;
  const size_t curveCount = source->Curves().size();
  if (tables.isInPlace && isWhole && p.isFresh && !p.isAdditive) {
    // Nothing to blend: the curves are evaluated straight into their channels, and the rotations then turned to the
    // rest pose's side of the sphere, or a later blend would take the long way round.
    p.isFresh = false;
    EvaluateCurves(*source, time, binding.cursors.data(), w.pieceOf, w.shareOf, layer);
    for (const Impl::RotationCurves& rotation : tables.rotations) {
      float* q = layer + rotation.channel;
      const Float4 sampled = Load4(q);
      const Float4 product = Load4(restPose + rotation.channel) * sampled;
      if (product[0] + product[1] + product[2] + product[3] < 0) Store4(q, -sampled);
    }
    std::fill_n(mask, curveCount, uint8_t{1});  // Not memset: a clip without curves leaves the mask without storage.
    return;
  }
  w.values.resize(curveCount);
  EvaluateCurves(*source, time, binding.cursors.data(), w.pieceOf, w.shareOf, w.values.data());
  const float* values = w.values.data();
  const float* reference = tables.reference.data();

  // Written once for every kind of layer and made for each, so that the loops test none of it. The first clip of a
  // layer blends from the layer's start, the rest pose or no change; later ones from what the layer holds so far.
  const auto blend = [&](auto additive, auto fresh) {
    constexpr bool kAdditive = decltype(additive)::value;
    constexpr bool kFresh = decltype(fresh)::value;
    for (const auto& [curve, channel] : tables.plain) {
      float value = values[curve];
      if constexpr (kAdditive) value -= reference[curve];
      if (kFresh && isWhole) {  // Nothing of the start is left: the value as the curve gives it.
        layer[channel] = value;
      } else {
        const float start = kAdditive ? 0 : restPose[channel];
        const float from = kFresh ? start : (mask[channel] ? layer[channel] : start);
        layer[channel] = from + (value - from) * weight;
      }
      mask[channel] = 1;
    }
    for (const Impl::RotationCurves& rotation : tables.rotations) {
      const int32_t channel = rotation.channel;
      const float* rest = restPose + channel;
      const int32_t* curves = rotation.curves;
      Float4 sampled{curves[0] >= 0 ? values[curves[0]] : rest[0], curves[1] >= 0 ? values[curves[1]] : rest[1],
                     curves[2] >= 0 ? values[curves[2]] : rest[2], curves[3] >= 0 ? values[curves[3]] : rest[3]};
      if constexpr (kAdditive) {
        const auto at = [&](int i) { return curves[i] >= 0 ? reference[curves[i]] : rest[i]; };
        const Quaternion start{at(0), at(1), at(2), at(3)};
        const Quaternion delta =
            Inverse(Normalized(start)) * Normalized({sampled[0], sampled[1], sampled[2], sampled[3]});
        sampled = Float4{delta.x, delta.y, delta.z, delta.w};
      }
      float* q = layer + channel;
      Float4 from = kAdditive ? Float4{0, 0, 0, 1} : Load4(rest);
      if constexpr (!kFresh) {
        if (mask[channel]) from = Load4(q);
      }
      // Both ends on the same side of the sphere, or the blend would take the long way round. The length is put
      // right once, when the pose is written.
      const Float4 product = from * sampled;
      if (product[0] + product[1] + product[2] + product[3] < 0) sampled = -sampled;
      Store4(q, kFresh && isWhole ? sampled : from + (sampled - from) * weight);
      std::memset(mask + channel, 1, 4);
    }
  };
  const bool isFresh = std::exchange(p.isFresh, false);
  if (p.isAdditive) {
    isFresh ? blend(std::true_type(), std::true_type()) : blend(std::true_type(), std::false_type());
  } else {
    isFresh ? blend(std::false_type(), std::true_type()) : blend(std::false_type(), std::false_type());
  }
}

void AnimatedPose::EndLayer(float weight) {
  Impl& p = *impl_;
  if (!p.hasBegun) return;
  Impl::Work& w = *p.work;
  const float* rest = p.rest->data();
  if (p.isDirect) {
    p.isDirect = false;
    if (weight >= 1) return;
    for (size_t channel = 0; channel < w.result.size(); ++channel) {
      if (w.resultMask[channel]) w.result[channel] = rest[channel] + (w.result[channel] - rest[channel]) * weight;
    }
    return;
  }
  if (weight <= 0) return;
  if (p.isAdditive) {
    for (const Impl::Target& target : *p.targets) {
      const int32_t base = target.base[static_cast<int>(Group::Rotation)];
      if (base < 0 || !w.mask[base]) continue;
      Quaternion below{w.result[base], w.result[base + 1], w.result[base + 2], w.result[base + 3]};
      Quaternion delta = Normalized(Quaternion{w.layer[base], w.layer[base + 1], w.layer[base + 2], w.layer[base + 3]});
      delta = Slerp(Quaternion::Identity(), delta, weight);
      const Quaternion combined = Normalized(below) * delta;
      const float parts[] = {combined.x, combined.y, combined.z, combined.w};
      for (int i = 0; i < 4; ++i) {
        w.result[base + i] = parts[i];
        w.mask[base + i] = 0;  // Done here, not below.
        w.resultMask[base + i] = 1;
      }
    }
  }
  const size_t count = w.result.size();
  float* result = w.result.data();
  const float* layer = w.layer.data();
  const uint8_t* mask = w.mask.data();
  uint8_t* moved = w.resultMask.data();
  // A channel that this layer left alone keeps its value whatever its layer slot holds. Channels come four at a time,
  // and a layer mostly moves all four of a run or none.
  const bool additive = p.isAdditive;
  const auto one = [&](size_t channel) {
    if (!mask[channel]) return;
    const float below = result[channel];
    result[channel] = additive ? below + layer[channel] * weight : below + (layer[channel] - below) * weight;
    moved[channel] = 1;
  };
  size_t channel = 0;
  for (; channel + 4 <= count; channel += 4) {
    uint32_t bits;
    std::memcpy(&bits, mask + channel, sizeof(bits));
    if (bits == 0) continue;
    if (bits != 0x01010101u) {
      for (size_t i = channel; i < channel + 4; ++i) one(i);
      continue;
    }
    const Float4 below = Load4(result + channel);
    const Float4 above = Load4(layer + channel);
    Store4(result + channel, additive ? below + above * weight : below + (above - below) * weight);
    std::memset(moved + channel, 1, 4);
  }
  for (; channel < count; ++channel) one(channel);
}

void AnimatedPose::Apply(bool onlyMoved) {
  Impl& p = *impl_;
  if (!p.hasBegun) BeginLayer(false);
  const Impl::Work& w = *p.work;
  const float* r = w.result.data();
  const auto writes = [&](int32_t base) { return base >= 0 && (!onlyMoved || w.resultMask[base]); };
  const Impl::Target* targets = p.targets->data();
  const std::vector<Transform*>& transforms = p.Resolved();
  const size_t count = std::min(transforms.size(), p.targets->size());
  for (size_t i = 0; i < count; ++i) {
    const Impl::Target& target = targets[i];
    Transform* transform = transforms[i];
    if (!transform) continue;
    if (const int32_t b = target.base[0]; writes(b)) transform->SetLocalPosition({r[b], r[b + 1], r[b + 2]});
    if (const int32_t b = target.base[1]; writes(b)) {
      transform->SetLocalRotation({r[b], r[b + 1], r[b + 2], r[b + 3]});  // Which puts its length right.
    }
    if (const int32_t b = target.base[2]; writes(b)) transform->SetLocalEulerAngles({r[b], r[b + 1], r[b + 2]});
    if (const int32_t b = target.base[3]; writes(b)) transform->SetLocalScale({r[b], r[b + 1], r[b + 2]});
  }
  p.applied.resize(p.floats.size());
  for (size_t i = 0; i < p.floats.size(); ++i) p.applied[i] = r[p.floats[i].channel];
  p.EndWork();
  p.hasBegun = false;
}

void AnimatedPose::NoteReads(PrefetchList& list) const {
  const Impl& p = *impl_;
  list.Note(&p, sizeof(Impl));
  list.Note(p.root, sizeof(Transform));  // Its versions, and the links that moving its bones marks.
  list.Note(p.resolved.data(), p.resolved.size() * sizeof(Transform*));
  list.Note(p.bindings.data(), p.bindings.size() * sizeof(Impl::Binding));
  for (const Impl::Binding& binding : p.bindings) list.Note(binding.cursors.data(), sizeof(uint32_t));
}

bool AnimatedPose::IsAnyRendererVisible() const {
  for (const Ref<Renderer>& renderer : impl_->renderers) {
    if (renderer && renderer->IsVisible()) return true;
  }
  return false;
}

std::optional<float> AnimatedPose::FloatValue(std::string_view path, std::string_view property) const {
  const Impl& p = *impl_;
  for (size_t i = 0; i < p.floats.size() && i < p.applied.size(); ++i) {
    if (p.floats[i].path == path && p.floats[i].property == property) return p.applied[i];
  }
  return std::nullopt;
}

float AnimatedPose::ClipTime(const AnimationClip& clip, float seconds) {
  const float length = clip.Length();
  if (!(length > 0)) return 0;
  switch (clip.wrapMode) {
    case WrapMode::Loop: return seconds - std::floor(seconds / length) * length;
    case WrapMode::PingPong: {
      const float within = seconds - std::floor(seconds / (2 * length)) * 2 * length;
      return within <= length ? within : 2 * length - within;
    }
    default: return std::clamp(seconds, 0.f, length);
  }
}

}  // namespace Engine
